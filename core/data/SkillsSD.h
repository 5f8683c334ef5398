// Skills: one record per skill kind.
#pragma once

#include <string>
#include <vector>

#include "core/data/dbtable.h"

// The skill kinds (`type`) of this game. The client tests 0, 3, 25, 20, 8, 16, 21 and 29; the battle
// server gives every kind its effect.
namespace SkillType {
enum : int {
    Basic = 0,           // the plain attack: not listed on the hero detail page
    Splash = 1,          // hits the monsters around the target
    Chain = 2,           // lightning that jumps between monsters
    AuraSpeed = 3,       // aura on the stand grid: faster attacks around the hero
    Poison = 4,          // damage over time
    Freeze = 5,          // stops the target for a while
    Crit = 6,            // a chance of a heavy hit
    SpOnKill = 7,        // SP for every kill
    MergeAnyLow = 8,     // merges with any hero of the same stars, below 7 stars
    Pierce = 9,          // the projectile goes through the line
    InstantKill = 10,    // a chance to kill outright
    Knockback = 11,      // pushes the target back along the path
    Transform = 12,      // turns into another hero kind when merged
    ArmorBreak = 13,     // the target takes more damage
    DeathBlast = 14,     // a killed monster explodes
    MultiHit = 15,       // hits several monsters at once
    CopyMerge = 16,      // merges with any hero of the same stars, below 7 stars, and copies it
    GlobalSlow = 17,     // slows every monster of the side
    StarUp = 18,         // raises the stars of a neighbour
    Replace = 19,        // replaces a hero by a random kind
    NeighbourHelp = 20,  // stronger beside a hero of the same kind
    SameStarCurse = 21,  // weakens the other side's heroes of the same stars; merges with any same-star hero
    Trap = 22,           // throws traps on the path (arg3.str is the trap kind "1" to "4")
    SpGrow = 23,         // gives SP over time
    BossBane = 24,       // more damage to bosses
    AuraPower = 25,      // aura on the stand grid: more attack around the hero
    Summoner = 26,       // more damage per hero of its kind on the board
    Morph = 27,          // changes kind every few seconds
    Sacrifice = 28,      // leaves the board and gives its stars to a neighbour
    MergeWild = 29,      // merges with any hero of the same stars, at any star count
};
}  // namespace SkillType

// A parameter slot of a skill.
struct SkillsSD_xarg {
    std::string str;
    TemplateRef go;
    float f = 0;

    template <typename V>
    void visit(V& v) {
        v("str", str);
        v("go", go);
        v("f", f);
    }
};

struct SkillsSD_Record : dbtable::record {
    std::string icon;
    int32_t type = 0;
    std::string name;
    // Display rule of the numbers: one part (no numbers) or "kind|base|per level|preview".
    std::string ashow;
    std::string desc;
    SkillsSD_xarg arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8, arg9, arg10;
    uint32_t atype = 0;

    // ashow split at the vertical bar.
    std::vector<std::string> AshowParts() const;

    template <typename V>
    void visit(V& v) {
        v("icon", icon);
        v("type", type);
        v("name", name);
        v("ashow", ashow);
        v("desc", desc);
        v("arg1", arg1);
        v("arg2", arg2);
        v("arg3", arg3);
        v("arg4", arg4);
        v("arg5", arg5);
        v("arg6", arg6);
        v("arg7", arg7);
        v("arg8", arg8);
        v("arg9", arg9);
        v("arg10", arg10);
        v("atype", atype);
    }
};

class SkillsSD : public SDTable<SkillsSD, SkillsSD_Record> {
    TD_SDTABLE(SkillsSD)
    using xarg = SkillsSD_xarg;

    // text split at every '|' (one part for a text without one).
    static std::vector<std::string> SplitBar(const std::string& text);
};
