// What the stand-in battle servers read from the shipped data: the constants of a battle, the account
// levels with their maps, the path length of every level map (from the same templates the client builds
// its board from, so that both agree where a path ends), monsters, heroes, robot names and chests.
// The tables are read into this object only: the client's live tables are left alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/AccountLvl.h"
#include "core/data/HeroSD.h"
#include "core/data/MonsterSD.h"
#include "core/data/RoundSD.h"
#include "core/data/SkillsSD.h"

namespace server {

// The numbers of a battle, from the constants table (defaults where a constant is missing).
struct BattleRules {
    uint32_t hearts = 3;         // lives per side
    uint32_t start_sp = 100;     // SP at the start
    uint32_t summon_base = 10;   // cost of the first summon
    uint32_t summon_add = 10;    // added to the cost by every summon
    uint32_t lvlup_cost[6] = {0, 0, 100, 200, 400, 700};  // SP to reach in-battle level 2..5
    uint32_t win_exp = 30;       // trophies a versus win gives
    uint32_t loss_exp = 20;      // trophies a versus loss takes
    uint32_t win_coin = 50;      // coins a versus win gives
    uint32_t coop_rounds = 30;   // rounds of a co-op battle
};

class BattleData {
public:
    // data_dir holds the tables, levelmap_dir the level-map templates ("<map>.json").
    BattleData(const std::filesystem::path& data_dir, const std::filesystem::path& levelmap_dir);

    const BattleRules& rules() const { return rules_; }
    // Other numbers than the constants table's (tests).
    void set_rules(const BattleRules& rules) { rules_ = rules; }

    // The account-level record that exp reaches (the lowest one below the first threshold); a level-1
    // record without maps when the table is missing.
    const AccountLvl_Record& level_of(uint32_t exp) const;
    const std::vector<AccountLvl_Record>& levels() const { return levels_; }
    // The map of a mode (0 versus, 1 co-op, 2 random arena, 3 master tournament) for the larger of two
    // experiences, as the client picks it; empty for another mode.
    std::string map_of(uint32_t mode, uint32_t exp_a, uint32_t exp_b) const;
    // The length of a side's path (0 own, 1 other) on a map: the sum of its waypoint distances in the
    // map's template; the account-level table's length of that mode when the template cannot be read.
    float path_length(const std::string& map, uint32_t mode, int side) const;

    const MonsterSD_Record* monster(int32_t sid) const;
    const SkillsSD_Record* skill(int32_t sid) const;
    // The rounds of a mode in round order (versus's when the mode has none); empty without the table.
    const std::vector<RoundSD_Record>& rounds(uint32_t mode) const;
    const HeroSD_Record* hero(int32_t sid) const;
    // Monster kinds that walk in waves (below 3000) and the bosses (3001 to 3005).
    const std::vector<int32_t>& wave_monsters() const { return wave_monsters_; }
    const std::vector<int32_t>& bosses() const { return bosses_; }
    // Hero kinds a player of an account level may own (ids below 100, opened at that level).
    std::vector<int32_t> heroes_open_at(int32_t lvl) const;
    // Robot names: the two parts of every RobotnameSD row.
    const std::vector<std::pair<std::string, std::string>>& robot_names() const { return robot_names_; }
    // Chest kinds a battle can grant (TboxSD ids of the ordinary chests).
    const std::vector<uint32_t>& battle_chests() const { return battle_chests_; }

private:
    std::optional<float> template_length(const std::string& map, int side) const;

    std::filesystem::path levelmap_dir_;
    BattleRules rules_;
    std::vector<AccountLvl_Record> levels_;  // by threshold
    std::map<int32_t, MonsterSD_Record> monsters_;
    std::map<int32_t, HeroSD_Record> heroes_;
    std::map<int32_t, SkillsSD_Record> skills_;
    std::map<uint32_t, std::vector<RoundSD_Record>> rounds_;  // by mode
    std::vector<int32_t> wave_monsters_, bosses_;
    std::vector<std::pair<std::string, std::string>> robot_names_;
    std::vector<uint32_t> battle_chests_;
    mutable std::map<std::pair<std::string, int>, float> lengths_;  // (map, side) -> length
};

}  // namespace server
