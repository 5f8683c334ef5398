// The stand-in logic server's chest slots: the four slots of each account (kept with the account), the
// unlock timer that a slot's chest starts on request (124, answered on 125) and runs in real time, and
// the opening of a ready slot chest, of the seed chest paid with co-op points, of a slot chest at once or of
// a shop chest for diamonds, and of a master chest for master coins (126, answered on 127), and the
// speed-up of a running timer after an ad or for diamonds (166 or 196, answered on 167).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "core/data/AccountLvl.h"
#include "core/data/TboxSD.h"
#include "core/protocol/HeroMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

class ChestService {
public:
    // Co-op points the seed chest costs, and the chest kind it opens.
    static constexpr uint32_t kSeedPoints = 40;
    static constexpr uint32_t kSeedChest = 5;
    // A speed-up moves the timer's start this much earlier (never past the chest's readiness).
    static constexpr uint64_t kSpeedUpSeconds = 3600;
    // The constant with the diamond speed-up's price.
    static constexpr int kSpeedUpPriceId = 22;

    // utc_now: UTC seconds (the system clock when empty). unlock_within (tests): a timer, once started,
    // runs out after at most this many seconds; it is started that long before its end.
    ChestService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now = {},
                 std::optional<uint32_t> unlock_within = std::nullopt);

    void install(Server& logic);
    // Called after every chest opened, with the player, the chest's kind and what it gave.
    std::function<void(uint64_t pid, uint32_t chest_sid, const Protocal::tbox_reward& rewards)> on_opened;

    // The answers for the player pid (0: not logged in).
    Protocal::tbox_unlock_res unlock(uint64_t pid, uint32_t boxidx);
    Protocal::tbox_open_new_req::res open(uint64_t pid, uint32_t from, uint32_t boxidx);
    // paid: asked as 196, for diamonds; else after an ad.
    Protocal::ad_dec_opentime_req::res speed_up(uint64_t pid, uint32_t boxidx, bool paid);
    uint32_t speed_up_price() const { return speed_up_price_; }
    // A chest won as a prize (the lucky wheel), opened at once: the answer 127 with `from` 5.
    Protocal::tbox_open_new_req::res prize(uint64_t pid, uint32_t chest_id);

private:
    uint64_t now() const;
    const TboxSD_Record* chest(uint32_t sid) const;
    int level_of(uint32_t exp) const;
    // What a chest of that kind gives an account (credited): its coins at the account's level, cards of each
    // quality the chest holds for an owned hero, and keys by its key chance (a twentieth of the chance in
    // percent, rounded: the chest table's key chance turned into a fixed count).
    Protocal::tbox_reward grant(Account& a, const TboxSD_Record& kind);
    // A chest opened for a price: 3 a slot chest at once or a shop chest (diamonds), 6 a master chest.
    void open_paid(uint64_t pid, const Account& a, uint32_t from, uint32_t boxidx, Protocal::tbox_open_new_req::res& res);

    Accounts& accounts_;
    std::function<uint64_t()> utc_now_;
    std::optional<uint32_t> unlock_within_;
    std::vector<TboxSD_Record> chests_;
    std::vector<AccountLvl_Record> levels_;
    uint32_t speed_up_price_ = 0;
    uint32_t opened_ = 0;  // chests opened in this run, to vary the hero that gets the cards
};

}  // namespace server
