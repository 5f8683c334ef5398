// Fresh skill and hero tables for tests that need rows beyond the battle fixture's: a table's id index,
// once built, keeps the rows it was built from, so new rows go into new live tables.
#pragma once

#include <vector>

#include "core/data/HeroSD.h"
#include "core/data/SkillsSD.h"
#include "engine/world.h"

namespace battle_test {

struct FreshTables {
    SkillsSD* skills = nullptr;
    HeroSD* heroes = nullptr;
};

// New live SkillsSD and HeroSD with the rows of the given tables and the extra rows.
inline FreshTables AddRows(engine::World& world, const SkillsSD& skills, const HeroSD& heroes,
                           const std::vector<SkillsSD_Record>& more_skills, const std::vector<HeroSD_Record>& more_heroes) {
    engine::GameObject* db = world.create("dbconfig-more");
    FreshTables t{db->add_component<SkillsSD>(), db->add_component<HeroSD>()};
    t.skills->records = skills.records;
    t.skills->records.insert(t.skills->records.end(), more_skills.begin(), more_skills.end());
    t.heroes->records = heroes.records;
    t.heroes->records.insert(t.heroes->records.end(), more_heroes.begin(), more_heroes.end());
    t.skills->Created();
    t.heroes->Created();
    return t;
}

}  // namespace battle_test
