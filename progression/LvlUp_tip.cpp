#include "progression/LvlUp_tip.h"

#include "core/data/AccountLvl.h"

void LvlUp_tip::Login(const Protocal::login::res& answer) {
    mCurLvl = AccountLvl::GetRecordByExp(static_cast<int>(answer.exp))->lvl;
}
