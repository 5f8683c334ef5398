// Attack-type effects: which effect template and life time belong to each attack type (the record id).
#pragma once

#include <vector>

#include "core/data/dbtable.h"
#include "engine/math.h"

struct AtypesSD_Record : dbtable::record {
    TemplateRef eff0, eff1, eff2;  // variants 0, 1 and 2; any may be empty
    float life = 0;               // seconds an instance lives

    template <typename V>
    void visit(V& v) {
        v("eff0", eff0);
        v("eff1", eff1);
        v("eff2", eff2);
        v("life", life);
    }
};

class AtypesSD : public SDTable<AtypesSD, AtypesSD_Record> {
    TD_SDTABLE(AtypesSD)

    // The records indexed by id, built by the creation hook with room for ids below the record count + 10
    // (a record with an id outside that is logged and left out).
    std::vector<const Record*> recordsArray;

    void Created() override;

    // recordsArray[id], or null.
    const Record* find(int id) const;

    // The template of attack type at in size asize: eff2 for 2, eff1 for 1, eff0 for any other; empty
    // when there is none (or no live table).
    static TemplateRef SelectEff(int at, int asize);
    // The life of attack type at; 0 when it has no record.
    static float LifeTime(int at);
    // Instantiates SelectEff(at, asize) at the world point pos and destroys it after LifeTime(at) divided
    // by the time scale. Nothing without a template or a running world.
    static void PlayEff(int at, int asize, engine::Vec3 pos);
    // The same with a given template and life in seconds.
    static void PlayEff(const TemplateRef& effect, engine::Vec3 pos, float life);
};
