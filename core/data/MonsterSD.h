// Monsters: one record per monster kind, bosses included.
#pragma once

#include <string>

#include "core/data/dbtable.h"

struct MonsterSD_Record : dbtable::record {
    std::string name;
    float mspeed = 0;  // not read by the client: the battle server sends speeds
    int32_t asize = 0;  // size class: selects the hit-effect variant
    std::string model;
    TemplateRef bullet;
    TemplateRef behitEff;
    std::string desc;
    std::string icon;
    std::string bg;
    std::string bossicon;

    template <typename V>
    void visit(V& v) {
        v("name", name);
        v("mspeed", mspeed);
        v("asize", asize);
        v("model", model);
        v("bullet", bullet);
        v("behitEff", behitEff);
        v("desc", desc);
        v("icon", icon);
        v("bg", bg);
        v("bossicon", bossicon);
    }
};

class MonsterSD : public SDTable<MonsterSD, MonsterSD_Record> {
    TD_SDTABLE(MonsterSD)

    // Whether monster kind sid is a boss on side (0 own, 1 other): 3001..3005 and 3101..3104 on both
    // sides, 3105 on the own side only.
    static bool IsBoss(int sid, int side);
};
