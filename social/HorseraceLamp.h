// The marquee: one line at a time scrolls from right to left across a strip near the top of the main
// screen: a coloured line for every legendary hero a player just got (220) and plain operator lines (318,
// and admin lines of the world chat). Lines that arrive while one shows wait, at most 50; more are dropped.
// What players wrote (names, admin lines) is escaped, so it shows as typed and never as markup.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/SocialMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/text.h"

class NetSession;

class HorseraceLamp : public engine::SingleInstance<HorseraceLamp> {
public:
    static constexpr size_t kMaxWaiting = 50;
    // Reference-layout units per unit of mMoveSpeed_.
    static constexpr float kUnitsPerStep = 100;
    // The strip leaves the top bar's more button at its right uncovered.
    static constexpr float kStripWidth = 860;
    static constexpr float kStripX = -60;

    engine::ui::Text* mShowtext = nullptr;
    engine::GameObject* mStrip = nullptr;
    float mTextStartX = kStripWidth / 2;        // where each line's left edge starts
    float mTextArriveX = -kStripWidth / 2;      // a line is done when its right edge reaches this
    float mMoveSpeed_ = 2.5f;
    bool StartMove = false;
    bool mCurHaveMsg = false;
    std::deque<std::string> msges;

    // Registers the handlers of 220 and 318 (every login).
    void Init();
    // Shows or queues a plain line (player text: shown as typed).
    void AdminSet(std::string_view line);
    // Shows or queues a legendary-hero line.
    void GetTip(std::string_view source, std::string_view hero_name, std::string_view player_name);
    // Starts a line at once.
    void Set(const std::string& line);

    // The line of a marquee push, or empty when the hero (or, for type 1, the chest) is unknown.
    static std::string LineOf(const rec_horseracelamp& push);
    // The coloured line of a legendary hero (the player's name in #35CDFF, the source in #FF9600, the hero
    // in #FFDE00).
    static std::string TipLine(std::string_view source, std::string_view hero_name, std::string_view player_name);
    // The source text of a push (untranslated; empty for an unknown type).
    static std::string SourceOf(const rec_horseracelamp& push, bool& known);
    // Text that shows literally inside the marquee's rich text: every "<" is followed by an empty colour
    // span, so no tag can start there.
    static std::string Escape(std::string_view text);

    static void OnPush(NetSession* ns, const rec_horseracelamp& push);
    static void OnAdmin(NetSession* ns, const admin_horserace_text& line);

protected:
    void awake() override;
    void update() override;
    void on_disable() override;

private:
    void show_or_queue(std::string line);
    float text_width() const;
};
