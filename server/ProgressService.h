// The stand-in logic server's progression: the daily sign-in by UTC day (158/159), achievements counted
// from the battle record and the hero collection (187/188, claimed with 190/191), the mailbox with its
// welcome mail pushed once (240, 241 both ways, 242, 243 both ways, 244), redeem codes from a table of its
// own (238/239), the lucky wheel (281 answered on 282 for the ad wheel or 283 for the diamond wheel,
// 284/285, draws 279/280 with a chest prize opened as 127 from 5) and the ten-day growth plan counted from
// the account's creation (246/247, claims 248/249). Everything lives in the account's state, so a
// relogin shows what was done.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/RewardShopMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

class ProgressService {
public:
    // Opens a chest of a kind for the player as the wheel's prize (the answer 127 with `from` 5).
    using OpenPrize = std::function<Protocal::tbox_open_new_req::res(uint64_t pid, uint32_t chest)>;

    static constexpr uint64_t kPlanSeconds = 864000;    // the growth plan runs ten days
    static constexpr uint64_t kWheelSeconds = 7 * 86400;  // a wheel window, from the start of its day
    static constexpr uint32_t kAdDraws = 3;              // ad draws a day
    static constexpr int kWheelPriceId = 26;
    static constexpr int kWheelLimitId = 27;
    static constexpr int kEconomyId = 20;

    // A redeem code: its rewards, usable until `until` (UTC seconds).
    struct Code {
        std::string key;
        uint64_t until = 0;
        std::vector<rec_dhm::res::reward> rewards;
    };

    // utc_now: UTC seconds (the system clock when empty). open_prize may be empty: a chest prize then
    // opens nothing.
    ProgressService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now = {},
                    OpenPrize open_prize = {});

    void install(Server& logic);

    // The answers for the player pid (0: not logged in).
    get_daysign_rewards::res sign(uint64_t pid, uint32_t progress);
    get_achievement_datas::res achievements(uint64_t pid) const;
    receve_achievement_rewards::res claim_achievement(uint64_t pid, uint32_t type_index, uint32_t stage);
    // Delivers the welcome mail once; true when it was delivered now.
    bool deliver_welcome(uint64_t pid);
    mail_get_list::res mails(uint64_t pid) const;
    mail_rec::res claim_mail(uint64_t pid, uint64_t mail_id);
    void read_mail(uint64_t pid, uint64_t mail_id);
    void clear_mails(uint64_t pid);
    rec_dhm::res redeem(uint64_t pid, std::string_view code);
    // The wheel's window: the id it goes out on (282 ad wheel, 283 diamond wheel) and the window.
    std::pair<uint32_t, get_activity_time> wheel_window() const;
    flower_ad_counts wheel_counts(uint64_t pid) const;
    // A draw; `chest` is the chest kind to open when the prize is one.
    get_rewards_fp::res draw(uint64_t pid, uint32_t type, std::optional<uint32_t>& chest);
    get_data_list plan(uint64_t pid) const;
    Rec_rewards::res claim_plan(uint64_t pid, uint32_t task_id);

    // The ad wheel (1) or the diamond wheel (2), by the economy.
    uint32_t wheel_kind() const { return diamond_economy_ ? 2 : 1; }
    const std::vector<Code>& codes() const { return codes_; }
    // The progress word of an achievement kind (1-based) for an account.
    uint32_t achievement_progress(const Account& a, int kind) const;
    // The counter a growth-plan task type compares with its target.
    static uint32_t plan_counter(const Account& a, const NovicetaskSD_Record& task);

private:
    uint64_t now() const;
    int kinds() const;
    // Grants n cards of a hero (a new hero at its starting level) and returns its id.
    uint32_t give_cards(Account& a, uint32_t sid, uint32_t n) const;
    // A hero of the account to put cards on, varied by salt (the first starter when it owns none).
    uint32_t owned_hero(const Account& a, uint32_t salt) const;
    void welcome(Connection& conn, Server& logic);

    Accounts& accounts_;
    std::function<uint64_t()> utc_now_;
    OpenPrize open_prize_;
    std::vector<AchievementSD_Record> achievements_;
    std::vector<DaysignSD_Record> days_;
    std::vector<TurntableSD_Record> wheel_;
    std::vector<NovicetaskSD_Record> plan_;
    std::vector<HeroSD_Record> heroes_;
    std::vector<Code> codes_;
    uint32_t wheel_price_ = 0;
    uint32_t wheel_limit_ = 10;
    bool diamond_economy_ = false;
};

}  // namespace server
