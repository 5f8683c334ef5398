#include "progression/LvlUp_tip.h"

#include "core/data/AccountLvl.h"

void LvlUp_tip::Login(const Protocal::login::res& answer) {
    mCurLvl = AccountLvl::GetRecordByExp(static_cast<int>(answer.exp))->lvl;
}

void LvlUp_tip::Show(int exp) {
    const int lvl = AccountLvl::GetRecordByExp(exp)->lvl;
    if (lvl <= mCurLvl) return;
    mCurLvl = lvl;
    page::show(this);
}
