// The account level-up popup.
#pragma once

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

class LvlUp_tip : public engine::SingleInstance<LvlUp_tip> {
public:
    // The account level the popup compares the next level with.
    int mCurLvl = 1;

    // Remembers the account level of the answer's experience.
    void Login(const Protocal::login::res& answer);
    // Shows the popup when exp reaches a higher account level than the one remembered, which it then
    // remembers.
    void Show(int exp);
};
