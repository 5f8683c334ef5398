#include "match/AlertFightType.h"

#include "core/app/Playerdata.h"
#include "ui/common/TipsAlert.h"

void AlertFight::RefreshMiddleBgIcon() {
    if (!mMiddleBgIcon || !mMiddleBgIcon->alive() || !TipsAlert::inst || !TipsAlert::inst->alive()) return;
    if (auto sprite = TipsAlert::inst->LevelBackgroundByExp(Playerdata::Exp)) mMiddleBgIcon->set_sprite(sprite);
}
