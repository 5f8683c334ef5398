// Holder of the battle-mode flag that the stand-position effects read.
#pragma once

class GameDatas {
public:
    // True when the entry data of the battle being played are of a versus battle.
    static bool BattleIsPVP;
};
