/*
 * Answers the client's requests for sign-in rewards, achievements, mail, redeem codes, the lucky
 * wheel and the growth plan, and turns the state behind them into JSON and back. The constructor
 * loads the reward tables, then install() binds each request to a method that takes the player id
 * of the connection. The claiming methods share one shape: find the account, check the request,
 * and return an error code before anything is changed. Once the checks pass, a single
 * accounts_.update call both pays the reward and records the claim, so the two must stay together.
 * Hero rewards go through give_cards, with owned_hero choosing a hero where the table names none.
 */
#include "server/ProgressService.h"

#include <algorithm>
#include <chrono>
#include <numeric>

#include <nlohmann/json.hpp>

#include "core/data/Ctt.h"
#include "core/data/dbtable.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "server/ProgressState.h"

namespace server {

using engine::Log;
using json = nlohmann::json;

namespace {

// Seconds in a day. UTC seconds divided by this give a day number, so sign-in and the wheel roll
// over at UTC midnight, while the growth plan counts its days from the account's creation.
constexpr uint64_t kDay = 86400;

// Fills out from the file named after the table. A table that cannot be loaded is only logged and
// construction goes on, so the methods have to cope with empty tables.
template <typename Table>
void load(const std::filesystem::path& dir, std::vector<typename Table::Record>& out) {
    if (!dbdata::LoadRecords<Table>(dir / (std::string(Table::kName) + ".json"), out))
        Log::info("progress: no ", Table::kName);
}

// The stand-in's own codes: one to redeem, one past its end.
std::vector<ProgressService::Code> code_table() {
    // Each entry is the key, the last UTC second it is accepted, and rewards of type, count and
    // hero. redeem() pays type 5 as coins and 6 as diamonds, not the numbering mail items use;
    // another non-zero type gives cards, and hero 0 there means one picked from the account.
    return {{"PLANT2026", UINT64_MAX, {{5, 1000, 0}, {6, 50, 0}, {3, 5, 0}}},
            {"SPRING2025", 1748736000 /* 2025-06-01 UTC */, {{5, 500, 0}}}};
}

}  // namespace

// Keys and the order inside an item must match progress_from_json, which reads them back by name
// and by position.
void progress_to_json(json& out, const ProgressState& s) {
    json mails = json::array();
    for (const pmail& m : s.mails) {
        json items = json::array();
        // An item is a bare array, so 5 cards of hero 12 under type 3 are stored as [3, 5, 12].
        for (const Mail_item& i : m.items) items.push_back({i.type, i.count, i.hero_sid});
        mails.push_back({{"id", m.id}, {"stat", m.stat}, {"title", m.title}, {"content", m.content}, {"items", items}});
    }
    out = {{"daysign_datas", s.daysign_datas},     {"achievement_stages", s.achievement_stages},
           {"mails", mails},                       {"next_mail_id", s.next_mail_id},
           {"welcome_sent", s.welcome_sent},       {"codes_used", s.codes_used},
           {"wheel_day", s.wheel_day},             {"wheel_draws", s.wheel_draws},
           {"wheel_ad_draws", s.wheel_ad_draws},   {"wheel_total", s.wheel_total},
           {"plan_claimed", s.plan_claimed},       {"plan_points", s.plan_points}};
}

// A missing top-level key takes its default, so an account saved before a field existed still
// loads. A mail is stricter: at() throws when one of its fields or item positions is absent, which
// leaves s partly filled.
void progress_from_json(const json& in, ProgressState& s) {
    s.daysign_datas = in.value("daysign_datas", 0u);
    s.achievement_stages = in.value("achievement_stages", std::vector<uint32_t>{});
    s.mails.clear();
    for (const json& m : in.value("mails", json::array())) {
        pmail mail;
        mail.id = m.at("id").get<uint64_t>();
        mail.stat = m.at("stat").get<uint32_t>();
        mail.title = m.at("title").get<std::string>();
        mail.content = m.at("content").get<std::string>();
        for (const json& i : m.at("items"))
            mail.items.push_back({i.at(0).get<uint32_t>(), i.at(1).get<uint32_t>(), i.at(2).get<uint32_t>()});
        s.mails.push_back(std::move(mail));
    }
    // Ids start at 1 for an account without the key. The counter is stored on its own rather than
    // derived from the mails, so ids are not reused after the box was cleared.
    s.next_mail_id = in.value("next_mail_id", uint64_t{1});
    s.welcome_sent = in.value("welcome_sent", 0u);
    s.codes_used = in.value("codes_used", std::vector<std::string>{});
    s.wheel_day = in.value("wheel_day", uint64_t{0});
    s.wheel_draws = in.value("wheel_draws", 0u);
    s.wheel_ad_draws = in.value("wheel_ad_draws", 0u);
    s.wheel_total = in.value("wheel_total", 0u);
    s.plan_claimed = in.value("plan_claimed", uint64_t{0});
    s.plan_points = in.value("plan_points", 0u);
}

ProgressService::ProgressService(Accounts& accounts, const std::filesystem::path& data_dir,
                                 std::function<uint64_t()> utc_now, OpenPrize open_prize)
    : accounts_(accounts), utc_now_(std::move(utc_now)), open_prize_(std::move(open_prize)), codes_(code_table()) {
    load<AchievementSD>(data_dir, achievements_);
    load<DaysignSD>(data_dir, days_);
    load<TurntableSD>(data_dir, wheel_);
    load<NovicetaskSD>(data_dir, plan_);
    load<HeroSD>(data_dir, heroes_);
    std::vector<Ctt_Record> constants;
    load<Ctt>(data_dir, constants);
    // The rows are scanned in full, so the last row with a given id wins, and a constant absent
    // from the table leaves its member as it was.
    for (const auto& c : constants) {
        // Negative values are raised to 0 first because converting a negative float to an unsigned
        // integer is undefined; the fraction is then dropped, so 20.9 becomes 20.
        const uint32_t v = uint32_t(std::max(c.v, 0.0f));
        if (c.id == kWheelPriceId) wheel_price_ = v;
        if (c.id == kWheelLimitId) wheel_limit_ = v;
        if (c.id == kEconomyId) diamond_economy_ = v == 2;
    }
}

// UTC seconds from the injected clock if there is one, otherwise from the system clock, with a
// time before 1970 read as 0 so that it cannot wrap to a huge unsigned value.
uint64_t ProgressService::now() const {
    if (utc_now_) return utc_now_();
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return uint64_t(std::max<int64_t>(s.count(), 0));
}

// Announces new mail only when this call really delivered it, so later logins stay silent.
void ProgressService::welcome(Connection& conn, Server& logic) {
    if (deliver_welcome(accounts_.player_of(conn.id()))) logic.send(conn, new_mail_nt{});
}

// The handlers keep this and a reference to logic, so both must outlive their registration. pid_of
// is a local and is therefore captured by value. The methods treat player id 0 as having no
// account.
void ProgressService::install(Server& logic) {
    auto pid_of = [this](Connection& conn) { return accounts_.player_of(conn.id()); };
    logic.on<get_daysign_rewards>([this, &logic, pid_of](Connection& conn, get_daysign_rewards req) {
        logic.send(conn, sign(pid_of(conn), req.progress));
    });
    // Sent at every login: the welcome mail, when due, is announced right after.
    logic.on<get_achievement_datas>([this, &logic, pid_of](Connection& conn, get_achievement_datas) {
        logic.send(conn, achievements(pid_of(conn)));
        welcome(conn, logic);
    });
    logic.on<receve_achievement_rewards>([this, &logic, pid_of](Connection& conn, receve_achievement_rewards req) {
        logic.send(conn, claim_achievement(pid_of(conn), req.typeIndex, req.stage));
    });
    logic.on<mail_get_list>([this, &logic, pid_of](Connection& conn, mail_get_list) {
        // Delivers before listing, so a client that opens the mailbox first still finds the
        // welcome mails in the answer; no separate notice is needed here.
        deliver_welcome(pid_of(conn));
        logic.send(conn, mails(pid_of(conn)));
    });
    logic.on<mail_clear_all>([this, pid_of](Connection& conn, mail_clear_all) { clear_mails(pid_of(conn)); });
    logic.on<mail_rec>([this, &logic, pid_of](Connection& conn, mail_rec req) {
        logic.send(conn, claim_mail(pid_of(conn), req.mail_id));
    });
    logic.on<mail_read>([this, pid_of](Connection& conn, mail_read req) { read_mail(pid_of(conn), req.mail_id); });
    logic.on<rec_dhm>([this, &logic, pid_of](Connection& conn, rec_dhm req) { logic.send(conn, redeem(pid_of(conn), req.cdkey)); });
    logic.on<flower_time_req>([this, &logic](Connection& conn, flower_time_req) {
        const auto [id, window] = wheel_window();
        // The message id is a template argument and must be known at compile time, so the id
        // chosen at run time selects between two sends.
        if (id == 283) logic.send<get_activity_time, 283>(conn, window);
        else logic.send<get_activity_time, 282>(conn, window);
    });
    logic.on<flower_ad_count_req>([this, &logic, pid_of](Connection& conn, flower_ad_count_req) {
        logic.send(conn, wheel_counts(pid_of(conn)));
    });
    logic.on<get_rewards_fp>([this, &logic, pid_of](Connection& conn, get_rewards_fp req) {
        const uint64_t pid = pid_of(conn);
        // draw() sets this only when the prize is a chest. The draw's answer goes out first and
        // the opened chest follows as a second message, provided an open_prize callback was given.
        std::optional<uint32_t> chest;
        logic.send(conn, draw(pid, req.type, chest));
        if (chest && open_prize_) logic.send(conn, open_prize_(pid, *chest));
    });
    logic.on<growthplan_state_req>([this, &logic, pid_of](Connection& conn, growthplan_state_req) {
        logic.send(conn, plan(pid_of(conn)));
    });
    logic.on<Rec_rewards>([this, &logic, pid_of](Connection& conn, Rec_rewards req) {
        logic.send(conn, claim_plan(pid_of(conn), req.task_id));
    });
}

// Picks one of the account's heroes by salt, the same one for the same salt and hero list: with 3
// heroes, salt 4 gives index 1. An account without heroes gets the first starter, or hero 1 when
// there are no starters.
uint32_t ProgressService::owned_hero(const Account& a, uint32_t salt) const {
    if (!a.heros.empty()) return a.heros[salt % a.heros.size()].sid;
    return accounts_.starters().empty() ? 1 : accounts_.starters().front();
}

// Adds n cards to the hero, or adds the hero to the account when it is not owned yet. Returns sid
// so that callers can put it straight into their answer. It changes the Account it is given, so it
// belongs inside an accounts_.update callback.
uint32_t ProgressService::give_cards(Account& a, uint32_t sid, uint32_t n) const {
    for (auto& h : a.heros)
        if (h.sid == sid) {
            h.cards += n;
            return sid;
        }
    // A new hero starts at its table level, but at least 1, and at 1 too when the table has no row
    // for it.
    uint32_t level = 1;
    for (const auto& r : heroes_)
        if (r.id >= 0 && uint32_t(r.id) == sid) level = uint32_t(std::max(r.olevel, 1));
    a.heros.push_back({sid, level, n});
    return sid;
}

// ---- sign-in ----

get_daysign_rewards::res ProgressService::sign(uint64_t pid, uint32_t progress) {
    // Claims the next sign-in day. The client names the day it wants, counted from 1, and it must
    // be the one right after the days already claimed; missed calendar days do not reset the
    // count.
    get_daysign_rewards::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) {
        res.error = 1;
        return res;
    }
    // daysign_datas packs the number of days claimed into bits 0-7 and the UTC day number of the
    // latest claim into bits 8-23.
    const uint32_t count = a->progress.daysign_datas & 0xFFu;
    const uint32_t last = (a->progress.daysign_datas >> 8) & 0xFFFFu;
    // Cut to 16 bits like the stored day, so that the two compare equal on the same day.
    const uint32_t today = uint32_t(now() / kDay) & 0xFFFFu;
    // The order decides which error is reported: 3 when the table is used up, 2 when today is
    // already claimed, 1 for a wrong day. The count > 0 test keeps a fresh account's stored day 0
    // from being taken for a claim.
    if (count >= days_.size()) res.error = 3;
    else if (count > 0 && last == today) res.error = 2;
    else if (progress != count + 1) res.error = 1;
    if (res.error != 0) {
        Log::info("sign-in of day ", progress, " refused: error ", res.error);
        return res;
    }
    // The count is also the zero-based index of the next row: with 2 days claimed the client must
    // ask for day 3, which is days_[2]. The size check above keeps this in range.
    const DaysignSD_Record& day = days_[count];
    accounts_.update(pid, [&](Account& acc) {
        for (size_t i = 0; i < day.rt.size() && i < day.rc.size(); ++i) {
            const uint32_t rt = uint32_t(std::max(day.rt[i], 0)), rc = uint32_t(std::max(day.rc[i], 0));
            // Type 0 marks an unused reward slot and is left out of the answer.
            if (rt == 0) continue;
            get_daysign_rewards::res::reward r{rt, rc, 0};
            if (rt == 1) acc.coin += rc;
            else if (rt == 2) acc.diamond += rc;
            else {
                // The gold hero: the first legendary of the table.
                uint32_t sid = owned_hero(acc, count);
                for (const auto& h : heroes_)
                    if (h.quality == 4 && h.id > 0) {
                        sid = uint32_t(h.id);
                        break;
                    }
                // At least one card is given even if the table's count is 0. Without a quality 4
                // hero in the table, the cards go to the owned hero chosen above.
                r.sid = give_cards(acc, sid, std::max(rc, 1u));
            }
            res.rewards.push_back(r);
        }
        // For example, the third claim on UTC day 20000 stores 3 | (20000 << 8) = 5120003.
        acc.progress.daysign_datas = (count + 1) | (today << 8);
        res.daysign_datas = acc.progress.daysign_datas;
    });
    res.progress = progress;
    Log::info("sign-in: day ", progress, " of ", pid, " claimed");
    return res;
}

// ---- achievements ----

int ProgressService::kinds() const {
    // The highest type number in the table, not the number of different types; 0 for an empty
    // table.
    int n = 0;
    for (const auto& r : achievements_) n = std::max(n, r.type);
    return n;
}

uint32_t ProgressService::achievement_progress(const Account& a, int kind) const {
    // Sums the levels gained above level 1: heroes at levels 1, 3 and 5 give 0 + 2 + 4 = 6. The
    // test for lvl > 1 keeps a level of 0 from wrapping.
    uint32_t levels = 0;
    for (const auto& h : a.heros) levels += h.lvl > 1 ? h.lvl - 1 : 0;
    switch (kind) {
        case 1: return a.fight_win_times;
        case 2: return a.fight_all_times > a.fight_times ? a.fight_all_times - a.fight_times : 0;
        case 3: return uint32_t(a.heros.size());
        case 4: return levels;
        case 9: return a.exp;
        default: return 0;  // counted by battle servers the stand-in does not have
    }
}

get_achievement_datas::res ProgressService::achievements(uint64_t pid) const {
    get_achievement_datas::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // One word per row: the kinds in the order of their first stages.
    for (const auto& r : achievements_) {
        if (r.order != 1) continue;
        const size_t k = size_t(std::max(r.type, 1) - 1);
        // An account whose list is shorter than this kind's index has claimed none of its stages.
        // The cap of 3 matches the three flag bits of the word.
        const uint32_t stages = a && k < a->progress.achievement_stages.size() ? std::min(a->progress.achievement_stages[k], 3u) : 0;
        const uint32_t n = a ? std::min(achievement_progress(*a, r.type), 0x1FFFFFFFu) : 0;
        // Bits 0-28 hold the progress, clamped above to fit, and bits 29-31 one flag per claimed
        // stage. Progress 10 with 2 stages claimed gives 0x60000000 | 10 = 0x6000000A.
        res.rewards_datas.push_back(n | (((1u << stages) - 1u) << 29));
    }
    return res;
}

// Both type_index and stage count from 0, while the table's type and order count from 1, hence the
// + 1 in the row search.
receve_achievement_rewards::res ProgressService::claim_achievement(uint64_t pid, uint32_t type_index, uint32_t stage) {
    receve_achievement_rewards::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const int kind = int(type_index) + 1;
    const AchievementSD_Record* record = nullptr;
    for (const auto& r : achievements_)
        if (r.type == kind && r.order == int(stage) + 1) record = &r;
    const size_t k = size_t(type_index);
    const uint32_t claimed = a && k < a->progress.achievement_stages.size() ? a->progress.achievement_stages[k] : 0;
    const uint32_t n = a ? achievement_progress(*a, kind) : 0;
    // Kind 8 is met by a value at or below the row's count, with 0 not accepted; the other kinds
    // are met by reaching the count.
    const bool done = record && (kind == 8 ? n > 0 && n <= uint32_t(record->count) : n >= uint32_t(std::max(record->count, 0)));
    // Requiring stage to equal the number already claimed forces the stages to be taken in order
    // and also refuses a second claim of the same one.
    if (!a || !record || type_index >= uint32_t(kinds()) || stage != claimed || !done) {
        res.error = 1;
        Log::info("achievement ", kind, " stage ", stage + 1, " refused");
        return res;
    }
    accounts_.update(pid, [&](Account& acc) {
        auto& stages = acc.progress.achievement_stages;
        // The list grows only when a kind is first claimed; kinds skipped on the way get 0,
        // meaning nothing claimed.
        if (stages.size() <= k) stages.resize(k + 1, 0);
        stages[k] = stage + 1;
        res.rt = uint32_t(std::max(record->rt, 0));
        res.rc = uint32_t(std::max(record->rc, 0));
        if (res.rt == 1) acc.coin += res.rc;
        else if (res.rt == 2) acc.diamond += res.rc;
        else res.sid = give_cards(acc, owned_hero(acc, type_index + stage), res.rc);
    });
    Log::info("achievement ", kind, " stage ", stage + 1, " of ", pid, " claimed");
    return res;
}

// ---- mail ----

bool ProgressService::deliver_welcome(uint64_t pid) {
    // Adds the two welcome mails once per account and returns true only on that call. The flag is
    // set in the same update as the mails, and clearing the mailbox does not reset it, so they do
    // not come back.
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a || a->progress.welcome_sent) return false;
    accounts_.update(pid, [&](Account& acc) {
        ProgressState& s = acc.progress;
        s.welcome_sent = 1;
        s.mails.push_back({s.next_mail_id++, 0, "服务器公告", "感谢你来到花园，祝你玩得开心！", {}});
        s.mails.push_back({s.next_mail_id++, 0, "新手礼物", "这是给新园丁的礼物，请收下。",
                           {{1, 500, 0}, {2, 20, 0}, {3, 5, owned_hero(acc, 0)}}});
    });
    Log::info("mail: welcome mail for ", pid);
    return true;
}

mail_get_list::res ProgressService::mails(uint64_t pid) const {
    mail_get_list::res res;
    if (const Account* a = pid ? accounts_.find(pid) : nullptr) res.mails = a->progress.mails;
    return res;
}

mail_rec::res ProgressService::claim_mail(uint64_t pid, uint64_t mail_id) {
    mail_rec::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // The conditional yields a copy of the mail list, not a reference into the account. The mail
    // is therefore found here by id and changed below by its position.
    const auto& box = a ? a->progress.mails : std::vector<pmail>{};
    const auto it = std::find_if(box.begin(), box.end(), [mail_id](const pmail& m) { return m.id == mail_id; });
    if (it == box.end()) res.error = 1;
    else if (it->stat == 2 || it->stat == 3) res.error = 2;
    if (res.error != 0) return res;
    const size_t index = size_t(it - box.begin());
    accounts_.update(pid, [&](Account& acc) {
        pmail& m = acc.progress.mails[index];
        for (const Mail_item& item : m.items) {
            // Type 0 items are skipped and not reported. Types 1, 2 and 5 are currencies; another
            // type pays cards only if the item names a hero.
            if (item.type == 0) continue;
            if (item.type == 1) acc.coin += item.count;
            else if (item.type == 2) acc.diamond += item.count;
            else if (item.type == 5) acc.dashicoin += item.count;
            else if (item.hero_sid != 0) give_cards(acc, item.hero_sid, item.count);
            res.get_items.push_back(item);
        }
        // Stat 2 is what the check above refuses with error 2, so this line is what stops a second
        // payout.
        m.stat = 2;
    });
    res.mail_id = mail_id;
    Log::info("mail ", mail_id, " of ", pid, " claimed");
    return res;
}

// Moves a mail from stat 0 to 1 only. Without the stat test, reading a claimed mail would set it
// back to 1 and make it claimable again.
void ProgressService::read_mail(uint64_t pid, uint64_t mail_id) {
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) return;
    for (size_t i = 0; i < a->progress.mails.size(); ++i)
        if (a->progress.mails[i].id == mail_id && a->progress.mails[i].stat == 0)
            accounts_.update(pid, [i](Account& acc) { acc.progress.mails[i].stat = 1; });
}

// Removes every mail, including those whose items were not claimed yet.
void ProgressService::clear_mails(uint64_t pid) {
    if (pid && accounts_.find(pid)) accounts_.update(pid, [](Account& acc) { acc.progress.mails.clear(); });
}

// ---- redeem codes ----

rec_dhm::res ProgressService::redeem(uint64_t pid, std::string_view code) {
    // Error 1 is an unknown code or account, 2 an expired code, 3 one this account already used. A
    // code is still accepted in the very second of its until value.
    rec_dhm::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const auto it = std::find_if(codes_.begin(), codes_.end(), [code](const Code& c) { return c.key == code; });
    if (!a || it == codes_.end()) res.error = 1;
    else if (now() > it->until) res.error = 2;
    else if (std::find(a->progress.codes_used.begin(), a->progress.codes_used.end(), it->key) != a->progress.codes_used.end())
        res.error = 3;
    if (res.error != 0) {
        Log::info("redeem code refused: error ", res.error);
        return res;
    }
    accounts_.update(pid, [&](Account& acc) {
        acc.progress.codes_used.push_back(it->key);
        // r is a copy on purpose: the hero picked for this account is written into it for the
        // answer, while the shared code table keeps hero 0 for the next account.
        for (auto r : it->rewards) {
            if (r.itemType == 5) acc.coin += r.itemCount;
            else if (r.itemType == 6) acc.diamond += r.itemCount;
            else if (r.itemType != 0) r.heroSid = give_cards(acc, r.heroSid ? r.heroSid : owned_hero(acc, 1), r.itemCount);
            res.rewards.push_back(r);
        }
    });
    Log::info("redeem code ", it->key, " used by ", pid);
    return res;
}

// ---- lucky wheel ----

std::pair<uint32_t, get_activity_time> ProgressService::wheel_window() const {
    get_activity_time window;
    // Integer division rounds down to UTC midnight, so the window starts anew each day and the
    // wheel stays open.
    window.start_time = now() / kDay * kDay;
    window.end_time = window.start_time + kWheelSeconds;
    return {wheel_kind() == 2 ? 283u : 282u, window};
}

flower_ad_counts ProgressService::wheel_counts(uint64_t pid) const {
    flower_ad_counts res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // The stored counters belong to wheel_day. On a later day they are read as 0 here, without a
    // write; draw() resets them for real at the next draw.
    const bool today = a && a->progress.wheel_day == now() / kDay;
    const uint32_t ads = today ? a->progress.wheel_ad_draws : 0;
    // Tested before subtracting so that a stored count above the limit gives 0 instead of
    // wrapping.
    res.ad_draws_left = ads >= kAdDraws ? 0 : kAdDraws - ads;
    res.draws_today = today ? a->progress.wheel_draws : 0;
    return res;
}

get_rewards_fp::res ProgressService::draw(uint64_t pid, uint32_t type, std::optional<uint32_t>& chest) {
    get_rewards_fp::res res;
    chest.reset();
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const flower_ad_counts counts = wheel_counts(pid);
    std::vector<const TurntableSD_Record*> prizes;
    // Keeps only the rows of the wheel now running; a table may hold rows of more than one kind.
    for (const auto& r : wheel_) if (r.type == int(wheel_kind())) prizes.push_back(&r);
    // The request's type must be the running wheel's kind less one: type 0 uses up an ad draw,
    // type 1 costs diamonds. The null check comes first because the later conditions read the
    // account.
    if (!a || prizes.empty() || type != wheel_kind() - 1) res.error = 2;
    else if (counts.draws_today >= wheel_limit_) res.error = 4;
    else if (type == 0 && counts.ad_draws_left == 0) res.error = 3;
    else if (type == 1 && a->diamond < wheel_price_) res.error = 1;
    if (res.error != 0) {
        Log::info("wheel draw refused: error ", res.error);
        return res;
    }
    // An account's first draw lands on the wheel's chest; later ones go by weight, in a fixed sequence.
    const TurntableSD_Record* prize = nullptr;
    // If the wheel has no chest row, prize stays null and the first draw goes by weight like the
    // others.
    if (a->progress.wheel_total == 0)
        for (const auto* p : prizes) if (p->item_type == 8 && !prize) prize = p;
    if (!prize) {
        uint32_t total = 0;
        for (const auto* p : prizes) total += uint32_t(std::max(p->weight, 0));
        // The roll depends only on the account's lifetime draws and its id, so the same state
        // gives the same prize. The total ? test avoids a modulo by zero when all weights are 0.
        uint32_t roll = total ? (a->progress.wheel_total * 2654435761u + uint32_t(pid)) % total : 0;
        // Walks the prizes, taking each weight off the roll until it falls inside one. With
        // weights 10, 30 and 60, a roll of 25 passes the first, leaving 15, and lands on the
        // second.
        for (const auto* p : prizes) {
            const uint32_t w = uint32_t(std::max(p->weight, 0));
            if (roll < w) {
                prize = p;
                break;
            }
            roll -= w;
        }
        // Reached only when every weight is 0 or less; the first row is used, which exists because
        // an empty list was refused above.
        if (!prize) prize = prizes.front();
    }
    const uint32_t count = uint32_t(std::max(prize->count, 0));
    accounts_.update(pid, [&](Account& acc) {
        ProgressState& s = acc.progress;
        // The reset has to come before the increments, or today's first draw would be added to the
        // counters of an earlier day.
        if (s.wheel_day != now() / kDay) {
            s.wheel_day = now() / kDay;
            s.wheel_draws = s.wheel_ad_draws = 0;
        }
        ++s.wheel_draws;
        ++s.wheel_total;
        // The subtraction cannot go below zero, since the checks refused a balance under the
        // price.
        if (type == 0) ++s.wheel_ad_draws;
        else acc.diamond -= wheel_price_;
        res.item_type = uint32_t(prize->item_type);
        // value means different things by type: an amount for coins and diamonds, the hero's id
        // for cards, the chest's number for type 8. In a type 7 row, count is itself the hero id
        // and one card is given.
        switch (prize->item_type) {
            case 1: acc.coin += count; res.value = count; break;
            case 2: acc.diamond += count; res.value = count; break;
            case 3: case 4: case 5: case 6: res.value = give_cards(acc, owned_hero(acc, s.wheel_total), count); break;
            case 7: res.value = give_cards(acc, count, 1); break;
            case 8: res.value = count; chest = count; break;
            default: break;
        }
        // Balances after price and prize, but before the handler opens a chest prize.
        res.c_coin = acc.coin;
        res.c_daimond = acc.diamond;
    });
    // The wheel stops on item (id - 1) mod 12: the prize's place among its wheel's records.
    res.id = uint32_t(std::max(prize->id, 0));
    // Counted again after the update so that the answer includes this draw.
    const flower_ad_counts after = wheel_counts(pid);
    res.count = after.ad_draws_left;
    res.dcount = after.draws_today;
    Log::info("wheel draw of ", pid, ": prize ", res.id, " (type ", res.item_type, ")");
    return res;
}

// ---- growth plan ----

uint32_t ProgressService::plan_counter(const Account& a, const NovicetaskSD_Record& task) {
    // The value a task's count is compared with. An unlisted type yields 0, so it is met only by a
    // task whose count is 0 or less.
    uint32_t levels = 0;
    for (const auto& h : a.heros) levels += h.lvl > 1 ? h.lvl - 1 : 0;
    switch (task.type) {
        case 1: return uint32_t(a.logindays);
        case 2: return levels;
        case 6: return a.exp;
        case 11: return a.pvp_rounds_max;
        case 13: return a.ra_win_times;
        case 16: return uint32_t(a.heros.size());
        case 18: return a.progress.plan_points;
        default: return 0;
    }
}

get_data_list ProgressService::plan(uint64_t pid) const {
    get_data_list res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // Also after the plan's ten days: the creation time closes the lobby's windows on the client.
    if (!a) {
        res.error = 1;
        return res;
    }
    uint32_t levels = 0;
    for (const auto& h : a->heros) levels += h.lvl > 1 ? h.lvl - 1 : 0;
    res.prosess = a->progress.plan_claimed;
    res.hero_lvl_count = levels;
    res.pve_max_round = a->pvp_rounds_max;
    res.ra_pvp_count = a->ra_win_times;
    res.had_hero_count = uint32_t(a->heros.size());
    res.gp_jf_count = a->progress.plan_points;
    res.create_account_t = a->created;
    return res;
}

Rec_rewards::res ProgressService::claim_plan(uint64_t pid, uint32_t task_id) {
    Rec_rewards::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const auto it = std::find_if(plan_.begin(), plan_.end(), [task_id](const auto& r) { return r.id >= 0 && uint32_t(r.id) == task_id; });
    if (!a || it == plan_.end() || it->rt.empty()) {
        res.error = 3;
        return res;
    }
    const NovicetaskSD_Record& task = *it;
    // The claim flag of a task is bit id mod 64 of plan_claimed, so ids 64 apart would share one.
    const uint64_t bit = uint64_t{1} << (task_id % 64);
    // A creation time in the future gives 0 instead of wrapping to a huge age.
    const uint64_t elapsed = now() > a->created ? now() - a->created : 0;
    bool done = false;
    // Day d opens once more than d - 1 full days have passed: a day 3 task is still closed at
    // exactly 172800 seconds and opens at 172801. A task with day below 1 skips this test.
    if (task.day >= 1 && uint64_t(task.day - 1) * kDay >= elapsed) done = false;  // the day is not open yet
    else if (task.day >= 1 && task.type == 0) {
        // The day chest: every task of its day claimed.
        done = std::all_of(plan_.begin(), plan_.end(), [&](const auto& r) {
            // Tasks of other days and type 0 rows are passed over; without the latter the chest
            // would wait for its own claim.
            return r.day != task.day || r.type == 0 || (a->progress.plan_claimed >> (uint32_t(r.id) % 64) & 1u);
        });
    } else {
        done = plan_counter(*a, task) >= uint32_t(std::max(task.count, 0));
    }
    // An already claimed task reports 2 even after the plan has ended; a task not yet met, or any
    // claim from kPlanSeconds on, reports 1.
    if (a->progress.plan_claimed & bit) res.error = 2;
    else if (!done || elapsed >= kPlanSeconds) res.error = 1;
    if (res.error != 0) {
        Log::info("growth-plan task ", task_id, " refused: error ", res.error);
        return res;
    }
    accounts_.update(pid, [&](Account& acc) {
        acc.progress.plan_claimed |= bit;
        // Stops at the shorter of the two lists, so a type without a count is ignored. For types
        // 3-7 rc is a hero id and one card is given, while type 9 adds to the points that type 18
        // tasks are measured by.
        for (size_t i = 0; i < task.rt.size() && i < task.rc.size(); ++i) {
            const uint32_t rt = uint32_t(std::max(task.rt[i], 0)), rc = uint32_t(std::max(task.rc[i], 0));
            if (rt == 1) acc.coin += rc;
            else if (rt == 2) acc.diamond += rc;
            else if (rt >= 3 && rt <= 7) give_cards(acc, rc, 1);
            else if (rt == 9) acc.progress.plan_points += rc;
            res.rt.push_back(rt);
            res.rc.push_back(rc);
        }
        res.coin = acc.coin;
        res.diamond = acc.diamond;
    });
    res.task_id = task_id;
    Log::info("growth-plan task ", task_id, " of ", pid, " claimed");
    return res;
}

}  // namespace server
