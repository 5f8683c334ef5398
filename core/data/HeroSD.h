// Heroes: one record per hero kind; the id is the hero's static id.
#pragma once

#include <string>
#include <vector>

#include "core/data/SkillsSD.h"
#include "core/data/dbtable.h"

struct HeroSD_Record : dbtable::record {
    std::string name;
    std::string ashow;  // not read by the client
    std::string icon;
    int32_t quality = 1;  // 1 普通, 2 稀有, 3 史诗, 4 传说; also the row of HeroUpSD
    int32_t openLvl = 1;  // account level at which the hero unlocks
    std::string atkType;
    int32_t targetType = 1;  // 1 front, 2 random, 3 strongest
    int32_t olevel = 1;      // starting level
    std::string desc;
    int32_t atk = 0;
    float atk_lf = 0;   // attack per level
    float atk_ff = 0;   // attack gain of the growth preview
    float atki = 1;     // attack interval at level 1, seconds
    float atki_lf = 0;  // interval reduction per level, seconds
    std::string model;
    TemplateRef bullet;
    TemplateRef behitEff0, behitEff1;  // hit effect on small / larger monsters
    std::vector<int32_t> skills;       // SkillsSD ids, in display order
    int32_t slotType = 1;
    // The resolved skills (null where no skill has the id); filled by the creation hook, not authored.
    std::vector<const SkillsSD_Record*> pskills;
    float rot_x = 0, rot_y = 0, rot_z = 0;
    float pos_x = 0, pos_y = 0, pos_z = 0;
    float scale_x = 1, scale_y = 1, scale_z = 1;
    int32_t select = 0;       // 1: offered in the self-select chest
    int32_t superSelect = 0;  // 1: offered in the super self-select chest

    template <typename V>
    void visit(V& v) {
        v("name", name);
        v("ashow", ashow);
        v("icon", icon);
        v("quality", quality);
        v("openLvl", openLvl);
        v("atkType", atkType);
        v("targetType", targetType);
        v("olevel", olevel);
        v("desc", desc);
        v("atk", atk);
        v("atk_lf", atk_lf);
        v("atk_ff", atk_ff);
        v("atki", atki);
        v("atki_lf", atki_lf);
        v("model", model);
        v("bullet", bullet);
        v("behitEff0", behitEff0);
        v("behitEff1", behitEff1);
        v("skills", skills);
        v("slotType", slotType);
        v("rot_x", rot_x);
        v("rot_y", rot_y);
        v("rot_z", rot_z);
        v("pos_x", pos_x);
        v("pos_y", pos_y);
        v("pos_z", pos_z);
        v("scale_x", scale_x);
        v("scale_y", scale_y);
        v("scale_z", scale_z);
        v("select", select);
        v("superSelect", superSelect);
    }
};

class HeroSD : public SDTable<HeroSD, HeroSD_Record> {
    TD_SDTABLE(HeroSD)

    // Hero ids from this one up are never offered as not owned.
    static constexpr int kSpecialIdFrom = 100;
    // The highest hero level.
    static constexpr int kMaxLvl = 18;

    // Resolves every hero's skills through SkillsSD::inst.
    void Created() override;
    // The same for one record (what Created does per hero).
    static void ResolveSkills(HeroSD_Record& hero);
};
