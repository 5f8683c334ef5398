// The small tables that the HUD, the tips box, the random arena and account creation read.
#pragma once

#include <string>

#include "core/data/dbtable.h"

// Emotes.
struct EmojiSD_Record : dbtable::record {
    int32_t price = 0;  // 0: free for everyone
    std::string icon;
    std::string anipath;  // the animated object's template

    template <typename V>
    void visit(V& v) {
        v("price", price);
        v("icon", icon);
        v("anipath", anipath);
    }
};
class EmojiSD : public SDTable<EmojiSD, EmojiSD_Record> {
    TD_SDTABLE(EmojiSD)
};

// Tips shown while a match is searched.
struct TipsSD_Record : dbtable::record {
    std::string desc;

    template <typename V>
    void visit(V& v) {
        v("desc", desc);
    }
};
class TipsSD : public SDTable<TipsSD, TipsSD_Record> {
    TD_SDTABLE(TipsSD)
    // The desc of the record at position n (not id); empty when n is outside the table.
    std::string get(int n) const;
};

// Random-arena win rewards, read by position.
struct RandomHeroSD_Record : dbtable::record {
    int32_t win = 0;  // not read by the client
    int32_t rt = 0;   // 1 coins, 2 keys, 3..6 hero cards
    int32_t rc = 0;

    template <typename V>
    void visit(V& v) {
        v("win", win);
        v("rt", rt);
        v("rc", rc);
    }
};
class RandomHeroSD : public SDTable<RandomHeroSD, RandomHeroSD_Record> {
    TD_SDTABLE(RandomHeroSD)
};

// Name parts of the random-name button of account creation.
struct RobotnameSD_Record : dbtable::record {
    std::string name1;
    std::string name2;

    template <typename V>
    void visit(V& v) {
        v("name1", name1);
        v("name2", name2);
    }
};
class RobotnameSD : public SDTable<RobotnameSD, RobotnameSD_Record> {
    TD_SDTABLE(RobotnameSD)
};
