/*
 * Keeps the players' accounts in memory and answers the login, account creation, tutorial and
 * rename messages from them. load reads the JSON state file into accounts_, all or nothing, and a
 * change that must last is followed by save, which writes the whole state anew. The constructor
 * reads the game tables first, so the starter heroes and the banned words are ready before an
 * account is made. A successful login ties the connection's id to the player's number in sessions_
 * and hands out a fresh token; later messages on that connection find their player through
 * player_of.
 */
#include "server/Accounts.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <vector>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/data/HeroSD.h"
#include "core/data/SensitivewordSD.h"
#include "core/protocol/ServerMsg.h"
#include "core/text/FilterText.h"
#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/utf8.h"

namespace server {

using engine::Log;
using json = nlohmann::json;

namespace {

// The state file holds whole numbers only; a fraction read into an integer field has no defined value.
bool HasFraction(const json& doc) {
    // The walk keeps its own stack of pointers into doc instead of recursing, so deep nesting
    // costs heap and not call stack. The parser's number type decides, not the value: 5.0 counts
    // as a fraction, and so does a whole number too large for 64 bits, which the parser stores as
    // a float.
    std::vector<const json*> todo{&doc};
    while (!todo.empty()) {
        const json* j = todo.back();
        todo.pop_back();
        if (j->is_number_float()) return true;
        if (j->is_structured())
            for (const auto& child : *j) todo.push_back(&child);
    }
    return false;
}

// save writes this number and load takes no other, so raising it makes load refuse the files
// already on disk. Fields added later are read with defaults instead, which keeps the number as it
// is.
constexpr int kStateVersion = 1;

// The whole text must be one decimal number: "12" gives 12, while "", "12x", "-1", " 1" and
// 4294967296 (one past the range) give nothing. The end pointer is compared because from_chars
// stops at the first foreign character without an error.
std::optional<uint32_t> parse_u32(std::string_view text) {
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The state file is JSON, which holds UTF-8 text only: a peer's text of other bytes cannot be saved.
bool utf8_ok(std::string_view text) {
    // The decoder returns the replacement character for broken bytes, but a text may also hold
    // that character rightly, as the bytes EF BF BD. Looking at the source bytes tells the two
    // apart. A text let through wrongly would make dump throw in save.
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        if (engine::utf8::next(text, at) == engine::utf8::kReplacement && text.substr(start, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// The shop's part of an account (emotes, offers, the daily list).
json shop_to_json(const Account& a) {
    // A slot is stored as a bare array of five numbers without names, so this order and the one
    // read in shop_from_json must change together.
    json slots = json::array();
    for (const auto& s : a.shop_slots) slots.push_back({s.item_type, s.item_sid, s.item_count, s.price, s.buy_count});
    return {{"emojis", a.emojis},
            {"is_vip", a.is_vip},
            {"first_pay", a.first_pay},
            {"mc_active", a.mc_active},
            {"mc_days", a.mc_days},
            {"mc_claim_day", a.mc_claim_day},
            {"shop_day", a.shop_day},
            {"shop_version", a.shop_version},
            {"shop_slots", slots},
            {"shop_refresh_at", a.shop_refresh_at},
            {"shop_refreshes", a.shop_refreshes},
            {"key_day", a.key_day},
            {"key_tries", a.key_tries},
            {"offer_day", a.offer_day},
            {"offer_id", a.offer_id},
            {"offer_bought_day", a.offer_bought_day},
            {"offer_refreshes", a.offer_refreshes}};
}

// Throws json exceptions on a value of the wrong shape.
void shop_from_json(const json& j, Account& a) {
    // Each field is read with at(), so a shop part that lacks one makes the whole file fail to
    // load. A field added here later needs a default, as from_json does for the battle record.
    a.emojis = j.at("emojis").get<std::vector<uint32_t>>();
    a.is_vip = j.at("is_vip").get<uint32_t>();
    a.first_pay = j.at("first_pay").get<uint32_t>();
    a.mc_active = j.at("mc_active").get<uint32_t>();
    a.mc_days = j.at("mc_days").get<uint32_t>();
    a.mc_claim_day = j.at("mc_claim_day").get<uint64_t>();
    a.shop_day = j.at("shop_day").get<uint64_t>();
    a.shop_version = j.at("shop_version").get<uint32_t>();
    // Slots are appended, not replaced: the account passed in must have an empty list, as the
    // fresh one in from_json does.
    for (const auto& s : j.at("shop_slots"))
        a.shop_slots.push_back({s.at(0).get<uint32_t>(), s.at(1).get<uint32_t>(), s.at(2).get<uint32_t>(),
                                s.at(3).get<uint32_t>(), s.at(4).get<uint32_t>()});
    a.shop_refresh_at = j.at("shop_refresh_at").get<uint64_t>();
    a.shop_refreshes = j.at("shop_refreshes").get<uint32_t>();
    a.key_day = j.at("key_day").get<uint64_t>();
    a.key_tries = j.at("key_tries").get<uint32_t>();
    a.offer_day = j.at("offer_day").get<uint64_t>();
    a.offer_id = j.at("offer_id").get<uint32_t>();
    a.offer_bought_day = j.at("offer_bought_day").get<uint64_t>();
    a.offer_refreshes = j.at("offer_refreshes").get<uint32_t>();
}

// Heroes and chests are stored by position, {sid, lvl, cards} and {sid, opentime}, and from_json
// reads them back by index. A new field of Account lasts over a restart only if it is added both
// here and there.
json to_json(const Account& a) {
    json heros = json::array();
    for (const auto& h : a.heros) heros.push_back({h.sid, h.lvl, h.cards});
    json tboxs = json::array();
    for (const auto& t : a.tboxs) tboxs.push_back({t.sid, t.opentime});
    return {{"uid", a.uid},
            {"pid", a.pid},
            {"nick", a.nick},
            {"exp", a.exp},
            {"coin", a.coin},
            {"diamond", a.diamond},
            {"heros", heros},
            {"teams", a.teams},
            {"tboxs", tboxs},
            {"plantTeam_id", a.plantTeam_id},
            {"novice_guild", a.novice_guild},
            {"created", a.created},
            {"last_login_day", a.last_login_day},
            {"logindays", a.logindays},
            {"fight_times", a.fight_times},
            {"fight_win_times", a.fight_win_times},
            {"fight_keep_win", a.fight_keep_win},
            {"fight_all_times", a.fight_all_times},
            {"exp_max", a.exp_max},
            {"pve_points", a.pve_points},
            {"pvp_rounds_max", a.pvp_rounds_max},
            {"ra_win_times", a.ra_win_times},
            {"pve_day_times", a.pve_day_times},
            {"pve_day", a.pve_day},
            {"dashicoin", a.dashicoin},
            {"shop", shop_to_json(a)},
            {"social", social_to_json(a.social)},
            {"road_tasks", road_tasks_to_json(a.road_tasks)},
            {"modes", modes_to_json(a.modes)},
            {"progress", [&a] { json j; progress_to_json(j, a.progress); return j; }()},
            {"paid", paid_to_json(a.paid)}};
}

// Throws json exceptions on a value of the wrong shape.
Account from_json(const json& j) {
    // The fields up to logindays are required and throw when absent. Those after them fall back to
    // a default, so older files still load.
    Account a;
    a.uid = j.at("uid").get<std::string>();
    a.pid = j.at("pid").get<uint64_t>();
    a.nick = j.at("nick").get<std::string>();
    a.exp = j.at("exp").get<uint32_t>();
    a.coin = j.at("coin").get<uint32_t>();
    a.diamond = j.at("diamond").get<uint32_t>();
    for (const auto& h : j.at("heros")) a.heros.push_back({h.at(0).get<uint32_t>(), h.at(1).get<uint32_t>(), h.at(2).get<uint32_t>()});
    a.teams = j.at("teams").get<decltype(a.teams)>();
    for (const auto& t : j.at("tboxs")) a.tboxs.push_back({t.at(0).get<uint32_t>(), t.at(1).get<uint64_t>()});
    a.plantTeam_id = j.at("plantTeam_id").get<uint32_t>();
    a.novice_guild = j.at("novice_guild").get<uint32_t>();
    a.created = j.at("created").get<uint64_t>();
    a.last_login_day = j.at("last_login_day").get<uint64_t>();
    a.logindays = j.at("logindays").get<uint64_t>();
    // The battle record came later: files without it start from nothing.
    a.fight_times = j.value("fight_times", 0u);
    a.fight_win_times = j.value("fight_win_times", 0u);
    a.fight_keep_win = j.value("fight_keep_win", 0u);
    a.fight_all_times = j.value("fight_all_times", 0u);
    a.exp_max = j.value("exp_max", 0u);
    a.pve_points = j.value("pve_points", 0u);
    a.pvp_rounds_max = j.value("pvp_rounds_max", 0u);
    a.ra_win_times = j.value("ra_win_times", 0u);
    a.pve_day_times = j.value("pve_day_times", 0u);
    // value() reads the type of its default, so the 64-bit zero matters here: with 0u the day
    // would be read as 32 bits.
    a.pve_day = j.value("pve_day", uint64_t{0});
    // So did the master coins and the shop.
    a.dashicoin = j.value("dashicoin", 0u);
    // A part that is absent leaves the account's own defaults in place, but a part that is present
    // must be well formed, or the exception ends the load.
    if (const auto it = j.find("shop"); it != j.end()) shop_from_json(*it, a);
    if (const auto it = j.find("social"); it != j.end()) a.social = social_from_json(*it);
    if (const auto it = j.find("road_tasks"); it != j.end()) road_tasks_from_json(*it, a.road_tasks);
    if (const auto it = j.find("modes"); it != j.end()) modes_from_json(*it, a.modes);
    if (const auto it = j.find("progress"); it != j.end()) progress_from_json(*it, a.progress);
    if (const auto it = j.find("paid"); it != j.end()) paid_from_json(*it, a.paid);
    if (a.uid.empty()) throw std::invalid_argument("account without a user id");
    return a;
}

// Writes the whole text to path through a temporary file beside it: written, flushed to disk, renamed.
bool write_atomically(const std::filesystem::path& path, const std::string& text) {
    std::string error;
    if (engine::write_file_atomically(path, text, error)) return true;
    Log::error("accounts: cannot write the state file: ", error);
    return false;
}

// The error number is left out because it already stands in the login answer that this tail
// follows.
Protocal::login::refused tail_of(const LoginRefusal& r) {
    Protocal::login::refused tail;
    tail.code = r.code;
    tail.title = r.title;
    tail.content = r.content;
    tail.text = r.text;
    return tail;
}

}  // namespace

// Reads a refusal setting: "2" gives error 2, and "3:17" gives error 3 with code 17. "6", "2:5"
// and "3:" give nothing and put the reason in error.
std::optional<LoginRefusal> parse_login_refusal(std::string_view text, std::string& error) {
    LoginRefusal r;
    const size_t colon = text.find(':');
    // Without a colon the position is npos, and substr then takes the whole text as the error
    // number.
    const auto code = parse_u32(text.substr(0, colon));
    if (!code || *code < 1 || *code > 5) {
        error = "bad login refusal: '" + std::string(text) + "' (expected 1 to 5, or 3:CODE)";
        return std::nullopt;
    }
    r.error = *code;
    if (colon != std::string_view::npos) {
        const auto tail = parse_u32(text.substr(colon + 1));
        if (r.error != 3 || !tail) {
            error = "bad login refusal: '" + std::string(text) + "' (only 3 takes a code: 3:CODE)";
            return std::nullopt;
        }
        r.code = *tail;
    }
    return r;
}

// Only the tables are read here; the accounts come in when load is called. load_tables uses
// options_, so the options must be moved in first.
Accounts::Accounts(Options options) : options_(std::move(options)) { load_tables(); }

Accounts::~Accounts() = default;

void Accounts::load_tables() {
    // The table would make itself the client's live word list; this copy is the server's own.
    SensitivewordSD* live = SensitivewordSD::inst;
    words_ = std::make_unique<SensitivewordSD>();
    SensitivewordSD::inst = live;
    if (!words_->Load(options_.data_dir)) Log::info("accounts: no banned words, names are not filtered");

    std::vector<HeroSD::Record> heroes;
    dbdata::LoadRecords<HeroSD>(options_.data_dir / "HeroSD.json", heroes);
    // Only heroes with an id from 1 to 99 can be starters.
    std::erase_if(heroes, [](const HeroSD::Record& h) { return h.id <= 0 || h.id >= 100; });
    std::sort(heroes.begin(), heroes.end(), [](const auto& a, const auto& b) {
        return a.openLvl != b.openLvl ? a.openLvl < b.openLvl : a.id < b.id;
    });
    // Every hero open at the first level, and enough of the next ones to fill a team.
    for (const auto& h : heroes) {
        // The list is sorted by opening level, so the first hero above level 1 met with a full
        // team ends the search. If a team took five and three heroes opened at level 1, the next
        // two would join; if seven opened at level 1, all seven would stay.
        if (h.openLvl > 1 && starter_heros_.size() >= Protocal::enter_war_max_num) break;
        starter_heros_.push_back({uint32_t(h.id), uint32_t(std::max(1, h.olevel)), 0});
    }
    // A table that is absent or too short is not topped up: the fixed list replaces what was
    // found. make_account reads starter_heros_ by team position, so there must be a hero for each
    // one.
    if (starter_heros_.size() < Protocal::enter_war_max_num) {
        starter_heros_.clear();
        for (uint32_t sid : kFallbackStarters) starter_heros_.push_back({sid, 1, 0});
    }
    // From here the order is by id and no longer by opening level, so a new account's teams are
    // filled with the lowest ids.
    std::sort(starter_heros_.begin(), starter_heros_.end(), [](const auto& a, const auto& b) { return a.sid < b.sid; });
    for (const auto& h : starter_heros_) starters_.push_back(h.sid);
}

// A clock given in the options wins over the system's. A system time before 1970 counts as 0,
// since a negative number cast to unsigned would become a huge one.
uint64_t Accounts::now() const {
    if (options_.utc_now) return options_.utc_now();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return uint64_t(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(since).count()));
}

// True means the accounts in memory match the settings: no state file is configured, none exists
// yet, or it was read whole. False means a file was found but not taken in, and memory is then
// empty.
bool Accounts::load() {
    accounts_.clear();
    replays_.clear();
    next_pid_ = kFirstPid;
    if (!options_.state_file) return true;
    const std::filesystem::path& file = *options_.state_file;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::info("accounts: no state file yet at '", file.string(), "'");
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open leaves the stream in a failed state, so this one test after the copy covers
    // it. An empty file passes here and fails in the parser below.
    if (!in) {
        Log::error("accounts: cannot read '", file.string(), "'");
        return false;
    }
    try {
        const json doc = json::parse(text.str());
        if (HasFraction(doc)) throw std::invalid_argument("a number that is not whole");
        if (doc.at("version").get<int>() != kStateVersion) throw std::invalid_argument("unknown version");
        // Accounts are gathered in locals and moved into the members after the last step that can
        // throw, so a damaged file never leaves half a list behind.
        std::vector<Account> loaded;
        std::set<std::string> uids;
        std::set<uint64_t> pids;
        // The next number must lie above every number in use, even if the stored one lags: with
        // next_pid 1005 and an account 1010 the result is 1011, unless kFirstPid is higher.
        uint64_t next = std::max(kFirstPid, doc.at("next_pid").get<uint64_t>());
        for (const auto& a : doc.at("accounts")) {
            Account account = from_json(a);
            // find returns the first match, so a second account with the same user id or number
            // could never be reached; the file is refused instead.
            if (!uids.insert(account.uid).second || !pids.insert(account.pid).second)
                throw std::invalid_argument("repeated account");
            next = std::max(next, account.pid + 1);
            loaded.push_back(std::move(account));
        }
        // The kept replays came later: files without them keep none.
        if (const auto it = doc.find("replays"); it != doc.end()) replays_.from_json(*it);
        accounts_ = std::move(loaded);
        next_pid_ = next;
    } catch (const std::exception& e) {
        // The replays are read straight into their member, so a throw may leave some there, and
        // they are cleared. next_pid_ still holds kFirstPid from the start of load.
        accounts_.clear();
        replays_.clear();
        Log::error("accounts: damaged state file '", file.string(), "': ", e.what());
        return false;
    }
    Log::info("accounts: ", accounts_.size(), " players from '", file.string(), "'");
    return true;
}

// Without a state file the accounts live in memory alone, which counts as success. After a failed
// write memory keeps the change, and the next save that succeeds stores it too, because each one
// writes everything.
bool Accounts::save() const {
    if (!options_.state_file) return true;
    json list = json::array();
    for (const Account& a : accounts_) list.push_back(to_json(a));
    const json doc = {{"version", kStateVersion}, {"next_pid", next_pid_}, {"accounts", list}, {"replays", replays_.to_json()}};
    return write_atomically(*options_.state_file, doc.dump(1));
}

// The pointer leads into the accounts_ vector: it holds until an account is created or the file is
// loaded again, so don't keep it across either.
const Account* Accounts::find(std::string_view uid) const {
    for (const Account& a : accounts_)
        if (a.uid == uid) return &a;
    return nullptr;
}

const Account* Accounts::find(uint64_t pid) const {
    for (const Account& a : accounts_)
        if (a.pid == pid) return &a;
    return nullptr;
}

// Shares the const search instead of repeating it. Casting const away is allowed because accounts_
// itself is not const in this non-const method.
Account* Accounts::find_mut(uint64_t pid) { return const_cast<Account*>(std::as_const(*this).find(pid)); }

// True tells that the player exists, not that the write succeeded. The change gets a reference
// into accounts_, so it must not create an account, which could move the vector under it.
bool Accounts::update(uint64_t pid, const std::function<void(Account&)>& change) {
    Account* a = find_mut(pid);
    if (!a) return false;
    change(*a);
    save();
    return true;
}

// A replay that the store does not keep changes nothing, so the file is not written for it.
bool Accounts::keep_replay(uint64_t pid, uint32_t fight_times, std::vector<uint8_t> bytes) {
    if (!replays_.keep(pid, fight_times, std::move(bytes))) return false;
    save();
    return true;
}

// The count belongs to the day stored beside it. On another day it reads as 0 without being reset:
// 3 runs kept for yesterday give 0 today.
uint32_t Accounts::pve_times_today(const Account& a) const { return a.pve_day == today() ? a.pve_day_times : 0; }

// Tokens are held per player and are not in the state file, so after a restart none matches until
// the player logs in again. A newer login replaces the token, and the earlier one then fails.
bool Accounts::token_ok(uint64_t pid, const proto::Token& token) const {
    const auto it = tokens_.find(pid);
    return it != tokens_.end() && it->second == token;
}

// 0 stands for a connection without a login, so no account may carry the number 0.
uint64_t Accounts::player_of(uint32_t connection_id) const {
    const auto it = sessions_.find(connection_id);
    return it == sessions_.end() ? 0 : it->second;
}

// A player may have several connections in sessions_ after logging in again; the highest id is
// taken as the newest. 0 means the player has none.
uint32_t Accounts::connection_of(uint64_t pid) const {
    uint32_t latest = 0;
    for (const auto& [connection, player] : sessions_)
        if (player == pid) latest = std::max(latest, connection);
    return latest;
}

// The limit counts bytes, not characters, so a name in a script of three bytes per character fits
// a third as many. Names read from the state file do not pass through here.
bool Accounts::nick_ok(std::string_view nick) const {
    if (nick.empty() || nick.size() > kNickMaxBytes || !utf8_ok(nick)) return false;
    // The filter's verdict is read from the stars it puts in place of banned words. A star typed
    // by the player would look the same, so it is refused beforehand.
    if (nick.find('*') != std::string_view::npos) return false;
    return FilterText(nick, words_.get()).find('*') == std::string::npos;
}

// Names are compared byte by byte, so "Ann" and "ann" are two names. except_pid leaves out the
// player who asks; create passes 0 to leave out nobody.
bool Accounts::nick_taken(std::string_view nick, uint64_t except_pid) const {
    for (const Account& a : accounts_)
        if (a.nick == nick && a.pid != except_pid) return true;
    return false;
}

// Uses up a player number at once but does not store the account: the caller must add it to
// accounts_ and save, which also stores the raised next_pid_.
Account Accounts::make_account(std::string_view uid, std::string_view nick) {
    Account a;
    a.uid = std::string(uid);
    a.pid = next_pid_++;
    a.nick = std::string(nick);
    a.coin = kStartCoins;
    a.diamond = kStartDiamonds;
    a.heros = starter_heros_;
    // Every team starts with the same heroes, the first ones of the starter list.
    for (auto& team : a.teams)
        for (size_t s = 0; s < team.size(); ++s) team[s] = starter_heros_[s].sid;
    a.tboxs.assign(kChestSlots, {});
    a.tboxs[0].sid = 1;  // a wooden chest to start with, its timer not started
    a.created = now();
    return a;
}

// Answers 0 when the account exists afterwards, 1 for an unusable user id or a name of wrong
// length, and 2 for a name that is refused or taken.
uint32_t Accounts::create(std::string_view uid, std::string_view nick) {
    if (uid.empty() || !utf8_ok(uid)) return 1;
    // Tested before the name, so a repeated request succeeds whatever name it brings, and the
    // existing account keeps its own.
    if (find(uid)) {
        Log::info("accounts: ", uid, " has an account already");
        return 0;
    }
    // nick_ok tests the length too, but would lead to answer 2; testing it here first gives it
    // answer 1.
    if (nick.empty() || nick.size() > kNickMaxBytes) return 1;
    if (!nick_ok(nick) || nick_taken(nick, 0)) return 2;
    accounts_.push_back(make_account(uid, nick));
    Log::info("accounts: created player ", accounts_.back().pid, " '", nick, "' for ", uid);
    save();
    return 0;
}

// The checks run in a fixed order and the first that fails sets the error: 1 for no such player or
// a bad length, 2 for the present name, 3 for a refused or taken one, 4 for too few diamonds.
// Nothing is charged until all have passed.
account_rn::res Accounts::rename(uint64_t pid, std::string_view nick) {
    account_rn::res res;
    Account* a = find_mut(pid);
    if (!a || nick.empty() || nick.size() > kNickMaxBytes) {
        res.error = 1;
    } else if (a->nick == nick) {
        res.error = 2;
    } else if (!nick_ok(nick) || nick_taken(nick, pid)) {
        res.error = 3;
    } else if (a->diamond < kRenameCost) {
        res.error = 4;
    } else {
        // The balance is unsigned, so the cost check above must come first, or the subtraction
        // would wrap round to a huge sum.
        a->diamond -= kRenameCost;
        a->nick = std::string(nick);
        res.nick = a->nick;
        res.cur_daimonds = a->diamond;
        save();
    }
    return res;
}

Protocal::login::res Accounts::login(std::string_view uid) {
    Protocal::login::res res;
    // A configured refusal answers every login before the account is looked up, so neither the day
    // count nor the token changes.
    if (options_.refusal) {
        res.error = options_.refusal->error;
        return res;
    }
    const Account* found = find(uid);
    if (!found) {
        res.error = 2;
        return res;
    }
    Account& a = *find_mut(found->pid);
    const uint64_t t = now();
    // Days are counted in UTC since 1970: second 172799 is still day 1, and 172800 starts day 2.
    const uint64_t day = t / 86400;
    const uint64_t days_before = a.logindays;
    const uint64_t last_before = a.last_login_day;
    // Counts logins on consecutive days. With last day 100 and a count of 4, a login on day 101
    // gives 5, one on day 100 leaves 4, and one on day 102 starts again at 1.
    if (a.last_login_day == 0 || day > a.last_login_day + 1) a.logindays = 1;
    else if (day == a.last_login_day + 1) ++a.logindays;
    // The day never moves back: if the clock shows day 99 after a login on day 100, 100 stays and
    // the count is unchanged. Otherwise day 100 could be counted twice.
    a.last_login_day = std::max(a.last_login_day, day);
    // A second login on the same day changes nothing on disk: it is answered without a write (and its
    // wait for the disk).
    if (a.logindays != days_before || a.last_login_day != last_before) save();

    res.pid = a.pid;
    res.exp = a.exp;
    res.coin = a.coin;
    res.diamond = a.diamond;
    res.nick = a.nick;
    res.heros = a.heros;
    res.teams = a.teams;
    // The stored maximum can lie below the present experience, for one in files from before it was
    // kept, where it reads as 0.
    res.exp_max = std::max(a.exp_max, a.exp);
    res.tboxs = a.tboxs;
    res.pve_points = a.pve_points;
    res.fight_times = a.fight_times;
    res.fight_win_times = a.fight_win_times;
    res.fight_keep_win = a.fight_keep_win;
    res.pvp_rounds_max = a.pvp_rounds_max;
    res.pve_day_times = pve_times_today(a);
    std::random_device rd;
    for (auto& b : res.token) b = uint8_t(rd());
    // token_ok compares with this copy, so it must be the very token sent in the answer.
    tokens_[a.pid] = res.token;
    res.dashicoin = a.dashicoin;
    res.emojis = a.emojis;
    res.is_vip = a.is_vip;
    res.firstPay = a.first_pay;
    // The days are sent while the card is active; otherwise a fixed mark says there is no card.
    res.mc_buy = a.mc_active ? a.mc_days : kNoMonthCard;
    res.mc_rewards_today = a.mc_active && a.mc_claim_day == day ? 1 : 0;
    // Refreshes made on an earlier day no longer count, so the answer shows 0 until the offer's
    // day is today.
    res.shop_xg_count = a.offer_day == day ? a.offer_refreshes : 0;
    res.maxcount = coop_limit(a);
    res.serverid = 1;
    res.logindays = a.logindays;
    // The end is the next multiple of the season's length strictly after now. With a length of
    // 100, time 250 gives 300, and time 300 gives 400, not 300.
    res.season_end_time = (t / kSeasonSeconds + 1) * kSeasonSeconds;
    res.novice_guild = a.novice_guild;
    res.plantTeam_id = a.plantTeam_id;
    // The hook sees the answer with the fields above filled in and may change them; the steps
    // after it write their own parts last.
    if (login_extra_) login_extra_(a, res);
    road_tasks_login(a.road_tasks, res);
    res.daysign_datas = a.progress.daysign_datas;
    paid_fill_login(a.paid, res);
    return res;
}

// The handlers keep this object and the server by reference, so both must outlive the last message
// handled.
void Accounts::install(Server& logic) {
    logic_ = &logic;
    logic.on<Protocal::login>([this, &logic](Connection& conn, const Protocal::login& req) {
        const auto res = login(req.an);
        Log::info("accounts: login of ", req.an, " on connection ", conn.id(), ": error ", res.error);
        if (res.error == 0) {
            // Sessions of closed connections are cleared here, at a successful login, and not when
            // they close. Until then connection_of may return the id of one that is gone.
            std::erase_if(sessions_, [&logic](const auto& s) { return logic.connection(s.first) == nullptr; });
            sessions_[conn.id()] = res.pid;
            arm_fault(options_.faults, FaultStep::login, conn, Protocal::login::res::id);
        }
        // The answer is written by hand because error 3 alone carries a tail after the usual
        // fields. The options are tested as well, since the tail is built from them.
        logic.send(conn, Protocal::login::res::id, [this, &res](ByteStream& out) {
            proto::write(out, res);
            if (res.error == 3 && options_.refusal) proto::write(out, tail_of(*options_.refusal));
        });
    });
    // Creating an account does not log the player in: no session is made, so the peer must still
    // send a login.
    logic.on<create_account>([this, &logic](Connection& conn, const create_account& req) {
        create_account::res res;
        res.error = create(req.account, req.nick);
        Log::info("accounts: create '", req.nick, "' for ", req.account, ": error ", res.error);
        logic.send(conn, res);
    });
    logic.on<first_tutorial_done>([this](Connection& conn, first_tutorial_done) {
        // Before a login player_of gives 0, find_mut finds nobody and the message is dropped. A
        // repeated message ends here too, without another write.
        Account* a = find_mut(player_of(conn.id()));
        if (!a || a->novice_guild == 1) return;
        a->novice_guild = 1;
        Log::info("accounts: player ", a->pid, " finished the tutorial");
        save();
    });
    logic.on<account_rn>([this, &logic](Connection& conn, const account_rn& req) {
        const uint64_t pid = player_of(conn.id());
        // The sender gets no answer in this case, only the log does.
        if (pid == 0) {
            Log::info("accounts: rename on connection ", conn.id(), " before a login, ignored");
            return;
        }
        const auto res = rename(pid, req.nick);
        Log::info("accounts: rename of ", pid, " to '", req.nick, "': error ", res.error);
        logic.send(conn, res);
    });
}

}  // namespace server
