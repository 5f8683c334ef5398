// The intro comic: four panels that come one after the other over the screen when a new player taps the
// login background ("manhua"), then a closing tip (child 1). Until the tip shows taps go through it; then
// it takes them, and a tap closes it.
#pragma once

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

class Manhua : public engine::SingleInstance<Manhua> {
public:
    // Its canvas: above the lobby and the tutorial.
    static constexpr int kSortOrder = 100;
    static constexpr double kTipDelay = 19.5;
    static constexpr int kPanels = 4;

    // The comic whose object still exists, or null.
    static Manhua* live() { return inst && inst->alive() ? inst : nullptr; }

    // Times the comic was played.
    int played = 0;
    // The closing tip is shown.
    bool mEnd = false;
    // The clip that plays ("manhua" once played) and the game time it has played.
    std::string clip;
    double clip_time = 0;

    // Destroys the comic's object when the tutorial of the answer is done (novice_guild 1).
    void Login(const Protocal::login::res& answer);
    // Plays the comic; the closing tip follows kTipDelay seconds later.
    void Play();
    void StartTip();
    // A tap on the comic: closes it once the tip shows, nothing before.
    void OnTap();
    // Whether it is showing (played and not closed).
    [[nodiscard]] bool showing() const;

protected:
    void awake() override;
    void update() override;
    void on_destroy() override { clear_inst(); }

private:
    engine::GameObject* strip_ = nullptr;
    engine::GameObject* tip_ = nullptr;
    engine::GameObject* panels_[kPanels] = {};
};
