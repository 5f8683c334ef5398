// The game constants: id -> number, mirrored into a static array for lookups without the table.
//
// Besides the ids of the accessors below the pages read 11, 12, 14 (daily gift amounts), 13 (card picture of
// the card gift), 22 (chest speed-up price), 24, 25 (random-arena prices), 26 (wheel draw price) and 27
// (daily wheel draws). The battle server also reads 4 (hearts per side), 30 and 31 (trophies a versus win
// gives and a loss takes), 32 (coins a versus win gives) and 33 (co-op rounds).
#pragma once

#include "core/data/dbtable.h"

struct Ctt_Record : dbtable::record {
    float v = 0;

    template <typename V>
    void visit(V& vis) {
        vis("v", v);
    }
};

class Ctt : public SDTable<Ctt, Ctt_Record> {
    TD_SDTABLE(Ctt)

    static constexpr int kCount = 500;
    // Constants by id; 0 for an id without a record.
    inline static float ctts[kCount] = {};

    // Ids outside 0..499 have no place in ctts: such rows are refused at load.
    struct RowCheck {
        std::string operator()(const Record& r) const {
            return r.id < 0 || r.id >= kCount ? "constant id outside 0..499" : "";
        }
    };

    // Copies every record into ctts (a record outside the array is logged and passed over).
    void Created() override;

    // ctts[id], or 0 outside the array.
    static float Get(int id);
    // ctts[id] truncated toward zero.
    static int GetInt(int id);

    static int spc_rand_hero_base() { return GetInt(1); }
    static int spc_rand_hero_add() { return GetInt(2); }
    static int spcount_battle_init() { return GetInt(3); }
    static float crit_rate() { return Get(5); }
    static float crit() { return Get(6); }
    static int spc_battle_lvlup_2() { return GetInt(7); }
    static int spc_battle_lvlup_3() { return GetInt(8); }
    static int spc_battle_lvlup_4() { return GetInt(9); }
    static int spc_battle_lvlup_5() { return GetInt(10); }
    // The in-battle level-up cost to lvl 2..5; 0 for any other lvl.
    static int sp_battle_lvlup(int lvl);
    // 1 the ad-supported economy, 2 the diamond-priced one (0 without the record).
    static int data_version() { return GetInt(20); }
};
