// The stand-in logic server's players: accounts by platform user id, the login (20/21), account creation
// (224/162) and rename (168/169). Accounts live in memory and, with a state file, on disk: every change is
// written to a temporary file beside it and renamed over it, so a restarted server still knows its players.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "core/protocol/ShopMsg.h"
#include "server/KeptReplays.h"
#include "server/RoadTaskState.h"
#include "server/ModesState.h"
#include "server/ProgressState.h"
#include "server/PaidState.h"
#include "server/Server.h"
#include "server/SocialState.h"

class SensitivewordSD;

namespace server {

// Makes every login fail with one error (tests): 1 version too old, 2 no account, 3 refused with a tail
// (code, title, content and, for code 1, a text), 4 forced offline, 5 logged in elsewhere.
struct LoginRefusal {
    uint32_t error = 0;
    uint32_t code = 0;
    std::string title = "登录提示";
    std::string content = "服务器暂时拒绝登录";
    std::string text = "请稍后再试";

    friend bool operator==(const LoginRefusal&, const LoginRefusal&) = default;
};

// "N" (1 to 5) or "3:CODE"; nothing, with error set, for anything else.
std::optional<LoginRefusal> parse_login_refusal(std::string_view text, std::string& error);

struct Account {
    std::string uid;  // platform user id
    uint64_t pid = 0;
    std::string nick;
    uint32_t exp = 0;
    uint32_t coin = 0;
    uint32_t diamond = 0;
    std::vector<Protocal::hero_pd> heros;
    std::array<std::array<uint32_t, Protocal::enter_war_max_num>, Protocal::enter_war_teams> teams{};
    std::vector<Protocal::tbox> tboxs;
    uint32_t plantTeam_id = 0;
    uint32_t novice_guild = 0;
    uint64_t created = 0;         // UTC seconds
    uint64_t last_login_day = 0;  // UTC day number of the last login, 0 before the first
    uint64_t logindays = 0;       // consecutive login days
    // Battle record.
    uint32_t fight_times = 0;      // battles fought (versus, arena, master tournament)
    uint32_t fight_win_times = 0;  // of them won
    uint32_t fight_keep_win = 0;   // current win streak
    uint32_t fight_all_times = 0;  // battles of every mode
    uint32_t exp_max = 0;          // highest experience reached
    uint32_t pve_points = 0;       // co-op points
    uint32_t pvp_rounds_max = 0;   // highest co-op round reached
    uint32_t ra_win_times = 0;     // random-arena battles won
    uint32_t pve_day_times = 0;    // co-op battles on the day pve_day
    uint64_t pve_day = 0;          // UTC day number of pve_day_times
    uint32_t dashicoin = 0;        // master-tournament coins
    // Shop and offers (kept by the shop service).
    std::vector<uint32_t> emojis;  // paid emotes owned
    uint32_t is_vip = 0;
    uint32_t first_pay = 0;    // the first-purchase pack was bought
    uint32_t mc_active = 0;    // the month card runs
    uint32_t mc_days = 0;      // its days claimed (30 - mc_days remain)
    uint64_t mc_claim_day = 0;  // UTC day of the latest claim
    // The daily list of the UTC day shop_day (made anew on another day), its version and what was bought.
    uint64_t shop_day = 0;
    uint32_t shop_version = 0;
    std::vector<shoplist_req::res::shopitem> shop_slots;
    uint64_t shop_refresh_at = 0;  // UTC seconds from which the ad refresh works again
    uint32_t shop_refreshes = 0;   // ad refreshes of the list so far (varies the next list)
    uint64_t key_day = 0;          // UTC day of key_tries
    uint32_t key_tries = 0;        // free-diamond ads taken that day
    // The limited offer of the day offer_day, bought on offer_bought_day, refreshed offer_refreshes times.
    uint64_t offer_day = 0;
    uint32_t offer_id = 0;
    uint64_t offer_bought_day = 0;
    uint32_t offer_refreshes = 0;
    // Chat and guild (kept by the chat and guild services).
    SocialState social;
    // Trophy road, tasks and gifts, ad tasks (kept by the road and task service).
    RoadTaskState road_tasks;
    // The master tournament, the random arena and the co-op daily page (kept by the modes service).
    ModesState modes;
    ProgressState progress;  // sign-in, achievements, mail, codes, wheel, growth plan
    PaidState paid;  // the paid activities (kept by the paid-activity service)

    friend bool operator==(const Account&, const Account&) = default;
};

class Accounts {
public:
    struct Options {
        // Where the accounts are kept; memory only when absent.
        std::optional<std::filesystem::path> state_file;
        // The data tables (HeroSD for the starting heroes, SensitivewordSD for names).
        std::filesystem::path data_dir;
        std::optional<LoginRefusal> refusal;
        // UTC seconds; the system clock when empty.
        std::function<uint64_t()> utc_now;
        // Faults to play at the login (not owned; none when null).
        FaultPlan* faults = nullptr;
    };

    static constexpr size_t kNickMaxBytes = 20;
    static constexpr uint32_t kRenameCost = 50;
    static constexpr uint32_t kStartCoins = 1000;
    static constexpr uint32_t kStartDiamonds = 200;
    static constexpr uint64_t kFirstPid = 10001;
    static constexpr size_t kChestSlots = 4;
    static constexpr uint32_t kCoopPerDay = 10;
    // Extra co-op battles a day while the month card runs, and its length in claimed days.
    static constexpr uint32_t kMonthCardCoop = 5;
    static constexpr uint32_t kMonthCardDays = 30;
    // The login answer's month-card count without a card.
    static constexpr uint32_t kNoMonthCard = 31;
    static constexpr uint64_t kSeasonSeconds = 30ull * 86400;
    // Used when the hero table is missing or too small.
    static constexpr std::array<uint32_t, 5> kFallbackStarters = {1, 2, 3, 4, 5};

    explicit Accounts(Options options);
    ~Accounts();
    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;

    // Reads the state file when there is one. A missing file is an empty start; a file that exists but
    // cannot be read is logged and refused (false), so that no later save overwrites it.
    bool load();
    // Writes every account atomically; false (logged) when it cannot. True without a state file.
    bool save() const;

    // Answers 20, 224 and 168 on the logic server, and keeps the tutorial's end (338).
    void install(Server& logic);

    // 0 created (also when the user id has an account already), 1 bad length, 2 name not available.
    uint32_t create(std::string_view uid, std::string_view nick);
    // The answer to 168 of the player pid.
    account_rn::res rename(uint64_t pid, std::string_view nick);
    // The login answer for a user id (error 2 without an account, the refusal's error when one is set);
    // a successful login counts the login day.
    Protocal::login::res login(std::string_view uid);

    const Account* find(std::string_view uid) const;
    const Account* find(uint64_t pid) const;
    // Applies a change to the player's account and saves; false when there is no such player.
    bool update(uint64_t pid, const std::function<void(Account&)>& change);
    // Co-op battles the player played today (0 once the day has changed).
    uint32_t pve_times_today(const Account& a) const;
    // Co-op battles the player may play a day (more with the month card).
    static uint32_t coop_limit(const Account& a) { return kCoopPerDay + (a.mc_active ? kMonthCardCoop : 0); }
    uint64_t today() const { return now() / 86400; }
    // Whether token is the one the player's latest login answer carried.
    bool token_ok(uint64_t pid, const proto::Token& token) const;
    size_t size() const { return accounts_.size(); }
    const std::vector<Account>& all() const { return accounts_; }
    const std::vector<uint32_t>& starters() const { return starters_; }
    // The player logged in on a connection of the logic server, or 0.
    uint64_t player_of(uint32_t connection_id) const;
    // The latest logic connection the player logged in on, or 0.
    uint32_t connection_of(uint64_t pid) const;

    // Fills in more of every successful login answer (the chat's rights and the login notice).
    void add_to_login(std::function<void(const Account&, Protocal::login::res&)> extra) { login_extra_ = std::move(extra); }

    // The replays kept for downloads, saved with the accounts.
    const KeptReplays& replays() const { return replays_; }
    // Keeps a replay and saves; false when it is not kept (empty or too long).
    bool keep_replay(uint64_t pid, uint32_t fight_times, std::vector<uint8_t> bytes);

private:
    uint64_t now() const;
    Account* find_mut(uint64_t pid);
    // Empty, longer than kNickMaxBytes, masked by the word filter or holding "*": not a name.
    bool nick_ok(std::string_view nick) const;
    bool nick_taken(std::string_view nick, uint64_t except_pid) const;
    Account make_account(std::string_view uid, std::string_view nick);
    void load_tables();

    Options options_;
    std::vector<Account> accounts_;
    KeptReplays replays_;
    uint64_t next_pid_ = kFirstPid;
    std::unique_ptr<SensitivewordSD> words_;
    std::vector<Protocal::hero_pd> starter_heros_;
    std::vector<uint32_t> starters_;
    std::unordered_map<uint32_t, uint64_t> sessions_;  // connection id -> player id
    std::unordered_map<uint64_t, proto::Token> tokens_;  // player id -> token of the latest login
    Server* logic_ = nullptr;
    std::function<void(const Account&, Protocal::login::res&)> login_extra_;
};

}  // namespace server
