// The account level-up popup.
#pragma once

#include "core/app/PageInst.h"
#include "core/protocol/LoginMsg.h"

class LvlUp_tip : public PageInst<LvlUp_tip> {
public:
    // The account level the popup compares the next level with.
    int mCurLvl = 1;

    // Remembers the account level of the answer's experience.
    void Login(const Protocal::login::res& answer);
    // Shows the popup when exp reaches a higher account level than the one remembered, which it then
    // remembers.
    void Show(int exp);
};
