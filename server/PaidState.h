// What the stand-in keeps of an account's paid activities: the total it has paid, the first-purchase
// gifts claimed and the start of each tier, the cells bought on each purchase activity with the UTC day of
// each row's latest, and what was claimed of the chests, boxes and cumulative rows.
#pragma once

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "core/protocol/LoginMsg.h"

namespace server {

struct PaidState {
    // One purchase activity: bits 0-4 row 1's cells, 16-20 row 2's, 15 and 31 the rows' top chests; the
    // UTC day numbers of each row's latest purchase; bits 0-4 the self-select boxes claimed.
    struct Activity {
        uint32_t index = 0;
        std::array<uint64_t, 2> last_day{};
        uint32_t boxes = 0;
        friend bool operator==(const Activity&, const Activity&) = default;
    };

    uint64_t paid = 0;              // hundredths of the currency unit, every paid order
    uint32_t first_claimed = 0;     // bit k (1-6): first-purchase gift k claimed
    uint64_t tier1_start = 0;       // UTC seconds of the first paid order (0: none yet)
    uint64_t tier2_start = 0;       // UTC seconds the total reached tier 2's amount
    std::array<Activity, 2> activities{};       // the standing page, the new-player page
    std::array<uint32_t, 2> cumulative_claimed{};  // bits 0-7 rows, 8-11 boxes; old page, new page

    friend bool operator==(const PaidState&, const PaidState&) = default;
};

nlohmann::json paid_to_json(const PaidState& s);
// Throws json exceptions on a value of the wrong shape.
void paid_from_json(const nlohmann::json& j, PaidState& s);
// The login answer's purchase-activity fields.
void paid_fill_login(const PaidState& s, Protocal::login::res& res);

}  // namespace server
