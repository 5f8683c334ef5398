// What the stand-in keeps of an account's sign-in, achievements, mail, redeemed codes, lucky wheel and
// growth plan (one member of Account, saved under "progress" in the state file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/protocol/ProgressionMsg.h"

namespace server {

struct ProgressState {
    // Bits 0-7 days signed, bits 8-23 the UTC day of the latest sign-in (as the login answer carries it).
    uint32_t daysign_datas = 0;
    // Stages claimed per achievement kind (index kind - 1), 0 to 3.
    std::vector<uint32_t> achievement_stages;
    // The mailbox, oldest first; the welcome mail is delivered once.
    std::vector<pmail> mails;
    uint64_t next_mail_id = 1;
    uint32_t welcome_sent = 0;
    // Redeem codes this account has used.
    std::vector<std::string> codes_used;
    // Lucky wheel: draws on the UTC day wheel_day (ad draws among them) and draws ever made.
    uint64_t wheel_day = 0;
    uint32_t wheel_draws = 0;
    uint32_t wheel_ad_draws = 0;
    uint32_t wheel_total = 0;
    // Growth plan: bit (id mod 64) of a claimed task, and the plan points earned.
    uint64_t plan_claimed = 0;
    uint32_t plan_points = 0;

    friend bool operator==(const ProgressState&, const ProgressState&) = default;
};

void progress_to_json(nlohmann::json& out, const ProgressState& s);
// Throws json exceptions on a value of the wrong shape; missing fields keep their defaults.
void progress_from_json(const nlohmann::json& in, ProgressState& s);

}  // namespace server
