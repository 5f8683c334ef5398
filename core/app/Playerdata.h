// Static player state, filled again at every login.
#pragma once

class Playerdata {
public:
    static int Exp;
    static int Coins;
};
