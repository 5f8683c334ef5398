// Global crit by hero level: one record per level in level order, read by position (level - 1).
#pragma once

#include "core/data/dbtable.h"

struct CritsGlobalSD_Record : dbtable::record {
    float add = 0;  // crit contribution of one hero at that level, a fraction

    template <typename V>
    void visit(V& v) {
        v("add", add);
    }
};

class CritsGlobalSD : public SDTable<CritsGlobalSD, CritsGlobalSD_Record> {
    TD_SDTABLE(CritsGlobalSD)

    // records[level - 1].add with the level clamped to the table (0 for an empty table or no live table).
    static float Add(int level);
};
