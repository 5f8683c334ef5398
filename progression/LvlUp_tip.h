// The account level-up popup: shown once when the player comes back to the lobby from a result at a new
// arena level; it also sends the platform's role level-up report and its level events of levels 4, 6 and 8.
#pragma once

#include <string>

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

class LvlUp_tip : public engine::SingleInstance<LvlUp_tip> {
public:
    // The seconds the closing animation takes before the popup hides.
    static constexpr double kCloseSeconds = 0.5;
    // The account level the popup compares the next level with.
    int mCurLvl = 1;
    // What the popup shows: the arena icon, the experience the level starts at and the level text.
    engine::ui::Image* mIcon = nullptr;
    kit::Counter mExp;
    engine::ui::Text* mDesc = nullptr;
    engine::ui::Button* mClose_btn = nullptr;
    kit::Panel mPanel;

    // Remembers the account level of the answer's experience.
    void Login(const Protocal::login::res& answer);
    // Reports the level to the platform, and shows the popup when exp reaches a higher account level than
    // the one remembered, which it then remembers.
    void Show(int exp);

protected:
    void awake() override;
};
