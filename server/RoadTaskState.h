// What the stand-in keeps of an account's progress: trophy-road claims, the day's tasks and gifts, and the
// ad tasks. Kept in the account's "progress" object of the state file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/protocol/LoginMsg.h"

namespace server {

struct RoadTaskState {
    // Trophy-road rows (1-based) whose free and second rewards were claimed.
    std::vector<uint32_t> road_free;
    std::vector<uint32_t> road_second;

    // The tasks of the UTC day task_day, the list's version (raised by every change) and the gifts taken
    // that day (bits 1 coins, 2 keys, 4 cards).
    struct Task {
        uint32_t sid = 0;
        uint32_t progress = 0;
        uint32_t stat = 0;  // 0 under way, 1 done and claimable, 2 claimed
        friend bool operator==(const Task&, const Task&) = default;
    };
    uint64_t task_day = 0;
    uint32_t task_version = 0;
    std::vector<Task> tasks;
    uint32_t gifts_taken = 0;
    uint32_t replaced = 0;  // tasks replaced so far (varies the next pick)
    // The battle record last counted into the tasks.
    uint32_t wins_seen = 0;

    // Ad tasks: the claimed marks (bit i milestone i, bit id a task row), the stars and the counters in
    // the order of the counters answer (re_task .. look_ad).
    uint32_t ad_claimed = 0;
    uint32_t ad_stars = 0;
    std::array<uint32_t, 10> ad_counters{};

    friend bool operator==(const RoadTaskState&, const RoadTaskState&) = default;
};

inline nlohmann::json road_tasks_to_json(const RoadTaskState& p) {
    nlohmann::json tasks = nlohmann::json::array();
    for (const auto& t : p.tasks) tasks.push_back({t.sid, t.progress, t.stat});
    return {{"road_free", p.road_free},         {"road_second", p.road_second}, {"task_day", p.task_day},
            {"task_version", p.task_version},   {"tasks", tasks},               {"gifts_taken", p.gifts_taken},
            {"replaced", p.replaced},           {"wins_seen", p.wins_seen},     {"ad_claimed", p.ad_claimed},
            {"ad_stars", p.ad_stars},           {"ad_counters", p.ad_counters}};
}

// Throws json exceptions on a value of the wrong shape.
inline void road_tasks_from_json(const nlohmann::json& j, RoadTaskState& p) {
    p.road_free = j.at("road_free").get<std::vector<uint32_t>>();
    p.road_second = j.at("road_second").get<std::vector<uint32_t>>();
    p.task_day = j.at("task_day").get<uint64_t>();
    p.task_version = j.at("task_version").get<uint32_t>();
    p.tasks.clear();
    for (const auto& t : j.at("tasks"))
        p.tasks.push_back({t.at(0).get<uint32_t>(), t.at(1).get<uint32_t>(), t.at(2).get<uint32_t>()});
    p.gifts_taken = j.at("gifts_taken").get<uint32_t>();
    p.replaced = j.at("replaced").get<uint32_t>();
    p.wins_seen = j.at("wins_seen").get<uint32_t>();
    p.ad_claimed = j.at("ad_claimed").get<uint32_t>();
    p.ad_stars = j.at("ad_stars").get<uint32_t>();
    p.ad_counters = j.at("ad_counters").get<std::array<uint32_t, 10>>();
}

// The login answer's two trophy-road bit arrays (bit k: row k + 1 claimed).
inline void road_tasks_login(const RoadTaskState& p, Protocal::login::res& res) {
    for (uint32_t row : p.road_free)
        if (row >= 1) res.recv_records.set(row - 1);
    for (uint32_t row : p.road_second)
        if (row >= 1) res.recv_records2.set(row - 1);
}

}  // namespace server
