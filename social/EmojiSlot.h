// An emote cell: the picker's cells, the two emote displays, and the shop's emotes for sale. It shows an
// emote of the emote table as its still icon or as its animation, and sends the emote when tapped.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

class EmojiSlot : public engine::Component {
public:
    static constexpr int kIcon = 1;
    static constexpr int kAnimation = 2;

    // Display only: taps are ignored (the shop's cells).
    bool ShowBox = false;
    // The animated instance made last, where instances are placed, the optional price text and icon.
    engine::Handle<engine::GameObject> mEmoji;
    engine::GameObject* mEmojiPoint = nullptr;
    engine::ui::Text* mPrice = nullptr;
    engine::ui::Image* mIcon = nullptr;
    int mEmoji_sid = 0;

    // Fills the cell with emote id: kind 1 the still icon, kind 2 a new animated instance (earlier ones
    // stay). An id the emote table lacks only stores the id; false then.
    bool Set(int id, int kind);
    // A tap: sends the emote (79) when the cell is not display only and the click gate is open.
    void OnTap();
    // Destroys every animated instance the cell holds.
    void DestroyInstances();

    // A cell: a rectangle with its instance point (and, with a price, the price text under it); tappable.
    static EmojiSlot* Make(engine::GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos);
    // The animated emote's template, for every record of the emote table (once).
    static void RegisterTemplates(engine::World& world);
};

// The animation of an emote instance: it swells and shrinks.
class EmojiPulse : public engine::Component {
public:
    static constexpr double kPeriod = 0.8;

protected:
    void update() override;

private:
    double t_ = 0;
};
