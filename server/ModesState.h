// What the stand-in keeps of a player's competitive modes: the master tournament (today's and the previous
// tournament's record, the VIP card), the random arena's run and the co-op daily page's extra tries, and
// the best co-op battle the co-op ranking lists. One member of the account; written under "modes" in the
// state file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace server {

struct ModesState {
    // Master tournament: the record of the UTC day master_day, and of the day before it.
    uint64_t master_day = 0;
    uint32_t master_score = 0;
    uint32_t master_time = 0;  // seconds of battle
    uint32_t master_entries = 0;
    uint32_t prev_score = 0;
    uint32_t prev_time = 0;
    uint64_t vip_until = 0;  // UTC seconds

    // Random arena: the run and when it resets.
    uint32_t ra_wins = 0;
    std::array<uint32_t, 5> ra_heros{};
    std::array<uint32_t, 3> ra_cands{};
    uint32_t ra_refreshes = 0;
    uint32_t ra_rewards = 0;  // bit i: reward i taken
    uint32_t ra_fail = 0;
    uint64_t ra_reset_at = 0;  // UTC seconds; 0 before the first run
    uint32_t ra_draws = 0;     // candidate draws so far (varies the next)

    // Co-op daily page: the extra tries taken on the UTC day coop_day.
    uint64_t coop_day = 0;
    uint32_t coop_ad_tries = 0;
    uint32_t coop_mc_tries = 0;

    // The best co-op battle (most rounds): the partner, its rounds and points, and the battle's number.
    uint32_t coop_rounds = 0;
    uint32_t coop_points = 0;
    uint32_t coop_fight_times = 0;
    uint64_t coop_partner_pid = 0;
    std::string coop_partner_nick;
    uint32_t coop_partner_exp = 0;
    std::array<std::array<uint32_t, 2>, 5> coop_partner_heros{};  // sid, level
    std::array<std::array<uint32_t, 2>, 5> coop_heros{};

    // A new UTC day moves today's master record to the previous one (or clears both after a gap).
    void roll_master_day(uint64_t day) {
        if (master_day == day) return;
        if (master_day + 1 == day) {
            prev_score = master_score;
            prev_time = master_time;
        } else {
            prev_score = prev_time = 0;
        }
        master_day = day;
        master_score = master_time = master_entries = 0;
    }
    // A new UTC day gives the extra co-op tries again.
    void roll_coop_day(uint64_t day) {
        if (coop_day == day) return;
        coop_day = day;
        coop_ad_tries = coop_mc_tries = 0;
    }

    friend bool operator==(const ModesState&, const ModesState&) = default;
};

nlohmann::json modes_to_json(const ModesState& m);
// Throws json exceptions on a value of the wrong shape; absent fields keep their defaults.
void modes_from_json(const nlohmann::json& j, ModesState& m);

}  // namespace server
