// Battle rounds: which monsters each round of a mode sends, read by the battle server.
#pragma once

#include <vector>

#include "core/data/dbtable.h"

struct RoundSD_Record : dbtable::record {
    int32_t mode = 0;   // 0 versus, 1 co-op, 2 random arena, 3 master tournament
    int32_t round = 1;  // 1-based, in order within a mode
    std::vector<int32_t> monsters;  // MonsterSD kinds, in spawn order
    std::vector<int32_t> counts;    // how many of each kind
    std::vector<int32_t> hp;        // hit points of each kind
    std::vector<float> speed;       // path units per second of each kind
    float spawni = 1;               // seconds between two spawns
    int32_t spadd = 0;              // SP a kill gives
    int32_t boss = 0;               // MonsterSD kind of the round's boss, 0 for none
    int32_t boss_hp = 0;
    int32_t boss_cd = 0;            // seconds from the round's start to the boss

    template <typename V>
    void visit(V& v) {
        v("mode", mode);
        v("round", round);
        v("monsters", monsters);
        v("counts", counts);
        v("hp", hp);
        v("speed", speed);
        v("spawni", spawni);
        v("spadd", spadd);
        v("boss", boss);
        v("boss_hp", boss_hp);
        v("boss_cd", boss_cd);
    }
};

class RoundSD : public SDTable<RoundSD, RoundSD_Record> {
    TD_SDTABLE(RoundSD)

    // The four per-kind columns must have one entry per monster kind.
    struct RowCheck {
        std::string operator()(const Record& r) const;
    };

    // The rounds of a mode in round order.
    std::vector<const Record*> RoundsOf(int mode) const;
};
