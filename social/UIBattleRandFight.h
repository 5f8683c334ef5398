// The random-arena page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIBattleRandFight : public PageInst<UIBattleRandFight> {};
