/*
 * Reads the battle tables from JSON once, in the constructor, and answers lookups from memory
 * afterwards. Constants override the defaults in rules_, level rows are sorted by threshold so
 * that level_of can scan them upwards, and monsters, heroes, skills and rounds go into maps by id
 * or mode. Path lengths are worked out later: path_length asks template_length on the first
 * request for a map and side, falls back to the level rows, and keeps the result in lengths_.
 * Pointers and references handed out lead into these containers, so they must not outlive the
 * object.
 */
#include "server/BattleData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/data/Ctt.h"
#include "core/data/RobotnameSD.h"
#include "core/data/TboxSD.h"
#include "engine/log.h"

namespace server {

using engine::Log;
using json = nlohmann::json;

namespace {

// A table that fails to load is logged and not treated as an error, so the constructor goes on
// with the built-in defaults or with empty containers.
template <typename Table>
std::vector<typename Table::Record> load(const std::filesystem::path& dir) {
    std::vector<typename Table::Record> rows;
    if (!dbdata::LoadRecords<Table>(dir / (std::string(Table::kName) + ".json"), rows))
        Log::info("battle data: no ", Table::kName, ", defaults are used");
    return rows;
}

// The table's path length of a mode, 0 when it has none.
float table_length(const AccountLvl_Record& r, uint32_t mode) {
    switch (mode) {
        case 0: return r.pvp_pathl;
        case 1: return r.pve_pathl;
        case 2: return r.ra_pathl;
        case 3: return r.gpvp_pathl;
        default: return 0;
    }
}

// The child named `name` of a template node, or null.
const json* child_named(const json& node, std::string_view name) {
    const auto it = node.find("children");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (const json& c : *it)
        if (c.is_object() && c.value("name", std::string()) == name) return &c;
    return nullptr;
}

// Reads an array of three numbers. A missing key or an array of another size gives the fallback on
// all axes, while a single non-numeric element only keeps the fallback on its own axis. Callers
// pass 0 for a position and 1 for a scale, the values that change nothing when summed or
// multiplied.
std::array<double, 3> vec3(const json& node, const char* key, double fallback) {
    std::array<double, 3> v{fallback, fallback, fallback};
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 3) return v;
    for (size_t i = 0; i < 3; ++i)
        if ((*it)[i].is_number()) v[i] = (*it)[i].get<double>();
    return v;
}

}  // namespace

BattleData::BattleData(const std::filesystem::path& data_dir, const std::filesystem::path& levelmap_dir)
    : levelmap_dir_(levelmap_dir) {
    std::map<int, float> ctt;
    for (const auto& r : load<Ctt>(data_dir)) ctt[r.id] = r.v;
    // A negative value counts as missing, since it has no place in an unsigned rule; a fraction is
    // cut off, so 2.9 becomes 2.
    auto constant = [&ctt](int id, uint32_t fallback) {
        const auto it = ctt.find(id);
        return it != ctt.end() && it->second >= 0 ? uint32_t(it->second) : fallback;
    };
    rules_.summon_base = constant(1, rules_.summon_base);
    rules_.summon_add = constant(2, rules_.summon_add);
    rules_.start_sp = constant(3, rules_.start_sp);
    // At least one heart, even if the table says 0; coop_rounds below has the same floor.
    rules_.hearts = std::max<uint32_t>(1, constant(4, rules_.hearts));
    // Levels 2 to 5 come from ids 7 to 10, so the cost of level 3 is constant 8.
    for (int lvl = 2; lvl <= 5; ++lvl) rules_.lvlup_cost[lvl] = constant(5 + lvl, rules_.lvlup_cost[lvl]);
    rules_.win_exp = constant(30, rules_.win_exp);
    rules_.loss_exp = constant(31, rules_.loss_exp);
    rules_.win_coin = constant(32, rules_.win_coin);
    rules_.coop_rounds = std::max<uint32_t>(1, constant(33, rules_.coop_rounds));

    levels_ = load<AccountLvl>(data_dir);
    // level_of depends on this ascending order: it keeps the last row that qualifies.
    std::sort(levels_.begin(), levels_.end(), [](const auto& a, const auto& b) { return a.id < b.id; });

    for (auto& m : load<MonsterSD>(data_dir)) {
        // Id 3000 and ids above 3005 go into neither list, but monster() still finds them.
        if (m.id >= 3001 && m.id <= 3005) bosses_.push_back(m.id);
        else if (m.id > 0 && m.id < 3000) wave_monsters_.push_back(m.id);
        // emplace keeps the first row of a repeated id. The id is an integer and survives the move
        // of its row.
        monsters_.emplace(m.id, std::move(m));
    }
    for (auto& h : load<HeroSD>(data_dir)) heroes_.emplace(h.id, std::move(h));
    for (auto& k : load<SkillsSD>(data_dir)) skills_.emplace(k.id, std::move(k));
    for (auto& r : load<RoundSD>(data_dir)) {
        // Rows whose per-kind columns disagree would spawn past their ends: they are left out.
        const size_t kinds = r.monsters.size();
        if (r.mode < 0 || kinds == 0 || r.counts.size() != kinds || r.hp.size() != kinds || r.speed.size() != kinds) {
            Log::error("battle data: round ", r.id, " is malformed, left out");
            continue;
        }
        // The negative modes were skipped above, so the cast cannot turn one into a huge key.
        rounds_[uint32_t(r.mode)].push_back(std::move(r));
    }
    // A stable sort keeps rows with the same round number in table order.
    for (auto& [mode, list] : rounds_)
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.round < b.round; });
    for (const auto& r : load<RobotnameSD>(data_dir)) robot_names_.emplace_back(r.name1, r.name2);
    // ChestService takes the same openc value, 1, as the mark of a chest that sits in a slot and
    // runs a timer.
    for (const auto& t : load<TboxSD>(data_dir))
        if (t.openc == 1) battle_chests_.push_back(uint32_t(t.id));
    std::sort(battle_chests_.begin(), battle_chests_.end());
}

// Keeps the last row whose threshold exp has reached. With thresholds 0, 100 and 300, exp 250
// passes the first two and returns the row of 100.
const AccountLvl_Record& BattleData::level_of(uint32_t exp) const {
    static const AccountLvl_Record fallback{};
    if (levels_.empty()) return fallback;
    const AccountLvl_Record* best = &levels_.front();
    for (const auto& r : levels_)
        if (r.id >= 0 && uint32_t(r.id) <= exp) best = &r;
    return *best;
}

std::string BattleData::map_of(uint32_t mode, uint32_t exp_a, uint32_t exp_b) const {
    if (mode > 3) return {};
    return AccountLvl::MapOf(level_of(std::max(exp_a, exp_b)), int(mode));
}

// The length is cached under map and side, so the template file is read at most once for each
// pair. This const method writes lengths_, which calls from several threads would have to guard.
float BattleData::path_length(const std::string& map, uint32_t mode, int side) const {
    const auto key = std::make_pair(map, side);
    if (const auto it = lengths_.find(key); it != lengths_.end()) return it->second;
    float length = 0;
    if (const auto from_template = template_length(map, side)) {
        length = *from_template;
    } else {
        // The first level row that uses this map and has a positive length for the mode decides.
        for (const auto& r : levels_)
            if (AccountLvl::MapOf(r, int(mode)) == map && table_length(r, mode) > 0) {
                length = table_length(r, mode);
                break;
            }
        // Last resort when neither the template nor the table gives a length, so callers get a
        // positive one.
        if (length <= 0) length = 36;
        Log::info("battle data: path ", side + 1, " of '", map, "' taken as ", length);
    }
    lengths_.emplace(key, length);
    return length;
}

// Returns nothing as soon as a needed part of the template is absent or of the wrong kind, rather
// than a sum over some of the waypoints; path_length then turns to the table.
std::optional<float> BattleData::template_length(const std::string& map, int side) const {
    // The map name becomes part of a file name, so one with a slash or ".." is turned down before
    // the disk is touched.
    if (map.empty() || map.find('/') != std::string::npos || map.find("..") != std::string::npos) return std::nullopt;
    std::ifstream in(levelmap_dir_ / (map + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error gives a discarded value, which fails the
    // is_object test below.
    const json doc = json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto comps = doc.find("components");
    if (comps == doc.end() || !comps->is_array()) return std::nullopt;
    const json* manager = nullptr;
    // There is no break, so the last scenesManager component wins if there are several.
    for (const json& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == "scenesManager") manager = &c;
    if (!manager) return std::nullopt;
    const auto list = manager->find(side == 0 ? "waypoints1" : "waypoints2");
    if (list == manager->end() || !list->is_array()) return std::nullopt;

    // Each waypoint is a path of child names below the template's root; its position is the sum of the
    // positions on the way, each scaled by the scales of the nodes above it.
    std::vector<std::array<double, 3>> points;
    for (const json& entry : *list) {
        if (!entry.is_string()) return std::nullopt;
        const std::string path = entry.get<std::string>();
        const json* node = &doc;
        std::array<double, 3> pos{0, 0, 0}, scale{1, 1, 1};
        size_t start = 0;
        // The bound is inclusive, so an empty path or a trailing slash still looks up an empty
        // name. For "a/b" the start goes 0, 2, 4: "a", then "b", then the end.
        while (start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            node = child_named(*node, std::string_view(path).substr(start, slash - start));
            if (!node) return std::nullopt;
            const auto p = vec3(*node, "position", 0);
            const auto s = vec3(*node, "scale", 1);
            for (size_t i = 0; i < 3; ++i) {
                // The position must be added before scale takes in this node's own scale, which
                // applies only to the nodes below. A node at x 10 with scale 2 and its child at x
                // 3 give 10 * 1 + 3 * 2 = 16.
                pos[i] += p[i] * scale[i];
                scale[i] *= s[i];
            }
            start = slash + 1;
        }
        points.push_back(pos);
    }
    // One point has no distance to measure, so the caller's fallback is used instead of a length
    // of 0.
    if (points.size() < 2) return std::nullopt;
    double total = 0;
    // Adds the straight distances between neighbours: (0,0,0), (3,4,0), (3,4,12) give 5 + 12 = 17.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        total += std::hypot(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1],
                            points[i + 1][2] - points[i][2]);
    return float(total);
}

const MonsterSD_Record* BattleData::monster(int32_t sid) const {
    const auto it = monsters_.find(sid);
    return it == monsters_.end() ? nullptr : &it->second;
}

const SkillsSD_Record* BattleData::skill(int32_t sid) const {
    const auto it = skills_.find(sid);
    return it == skills_.end() ? nullptr : &it->second;
}

const std::vector<RoundSD_Record>& BattleData::rounds(uint32_t mode) const {
    static const std::vector<RoundSD_Record> none;
    if (const auto it = rounds_.find(mode); it != rounds_.end()) return it->second;
    if (const auto it = rounds_.find(0); it != rounds_.end()) return it->second;
    return none;
}

const HeroSD_Record* BattleData::hero(int32_t sid) const {
    const auto it = heroes_.find(sid);
    return it == heroes_.end() ? nullptr : &it->second;
}

// The ids come out in ascending order because heroes_ is an ordered map.
std::vector<int32_t> BattleData::heroes_open_at(int32_t lvl) const {
    std::vector<int32_t> out;
    for (const auto& [id, h] : heroes_)
        if (id > 0 && id < HeroSD::kSpecialIdFrom && h.openLvl <= lvl) out.push_back(id);
    return out;
}

}  // namespace server
