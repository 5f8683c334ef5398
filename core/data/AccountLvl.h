// The account-level table: experience totals to account levels, and the battle map of each mode per level.
#pragma once

#include <map>
#include <string>

#include "core/data/dbtable.h"

struct AccountLvl_Record : dbtable::record {
    // id: the experience total at which the level starts (the threshold)
    int32_t lvl = 1;  // the account level
    std::string pvpmap, pvemap, ramap, gpvpmap;  // battle scene of versus, co-op, random arena, master tournament
    float pvp_pathl = 0, pve_pathl = 0, ra_pathl = 0, gpvp_pathl = 0;  // not read by the client
    float pve_overlap_s = 0, pve_overlap_e = 0;                        // not read by the client

    template <typename V>
    void visit(V& v) {
        v("lvl", lvl);
        v("pvpmap", pvpmap);
        v("pvemap", pvemap);
        v("ramap", ramap);
        v("gpvpmap", gpvpmap);
        v("pvp_pathl", pvp_pathl);
        v("pve_pathl", pve_pathl);
        v("ra_pathl", ra_pathl);
        v("gpvp_pathl", gpvp_pathl);
        v("pve_overlap_s", pve_overlap_s);
        v("pve_overlap_e", pve_overlap_e);
    }
};

class AccountLvl : public SDTable<AccountLvl, AccountLvl_Record> {
    TD_SDTABLE(AccountLvl)
    const Record* find(int) const = delete;  // queries go through the level map below

    // Two rows of one level are refused at load.
    struct RowCheck {
        std::map<int32_t, int32_t> seen;  // level -> threshold
        std::string operator()(const Record& r);
    };

    // level -> threshold, built by Init.
    std::map<int32_t, int32_t> LvlMapExp;
    bool bInit = false;

    // Builds LvlMapExp once.
    void Init();
    // A new load starts a new level map.
    bool Load(const std::filesystem::path& dir) override;

    // The record of the level that exp reaches: the one with the largest threshold not above exp. Never
    // null: below the lowest threshold it is the lowest record, and without a live table or rows it is a
    // fixed level-1 record of threshold 0 with no maps.
    static const Record* GetRecordByExp(int exp);
    // The threshold of level lvl; the last record's threshold for a level without a record (0 without rows).
    static int GetNeedExpByLvl(int lvl);

    // The map name of a battle mode (0 versus, 1 co-op, 2 random arena, 3 master tournament); empty for
    // another mode.
    static const std::string& MapOf(const Record& r, int mode);
};
