// Static player state, filled again at every login; nothing of it is stored.
#pragma once

class Playerdata {
public:
    // The account experience (the trophy count that decides the account level).
    static int Exp;
    // What the currency bar shows: coins, and keys (the premium currency).
    static int Coins;
    static int Keys;
    // The highest experience seen and the best co-op round reached; only raised, never lowered.
    static int Exp_max;
    static int Round_max;

    static void RefreshExp_max(int exp);
    static void RefreshRound_max(int round);
};
