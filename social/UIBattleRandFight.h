// The random-arena page. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class UIBattleRandFight : public engine::SingleInstance<UIBattleRandFight> {};
