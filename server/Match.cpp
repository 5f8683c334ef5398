/*
 * Takes a player from the lobby through a battle to its stored result. The logic server issues
 * fight data under a random token; a battle server's entry must present that token, and the copy
 * in issued_ is what the battle uses. enter then pairs the player through queue_ or rooms_, or
 * start gives it a bot, and the battle lives in battles_. advance turns elapsed time into fixed
 * ticks that step the battles, and settle writes each finished one to the accounts and sends the
 * results. Players are tied to battles by pid and by a Peer that restore can replace.
 */
#include "server/Match.h"

#include "server/ModesService.h"

#include <algorithm>
#include <random>

#include "core/protocol/LoginMsg.h"
#include "engine/log.h"
#include "server/ModesService.h"

namespace server {

using engine::Log;
using namespace Protocal;

namespace {

constexpr uint32_t kRoomLimit = 0xFFFF;  // room numbers per battle server (the low 16 bits)

// Drawn from the system's random source and not from rng_, so tokens do not follow the configured
// seed.
proto::Token random_token() {
    std::random_device rd;
    proto::Token t{};
    for (auto& b : t) b = uint8_t(rd());
    return t;
}

// Registers a handler that first logs the request by its catalogue name, as every request is logged: for a
// message without a record of its own (the matching cancel).
template <typename Fn>
void handle(Server& server, uint32_t msgid, const char* name, Fn fn) {
    server.on(msgid, [name, fn = std::move(fn)](Connection& conn, ByteStream& body, uint32_t id) {
        Log::verbose("received ", name, " (", id, ") from connection ", conn.id());
        fn(conn, body);
    });
}

// Registers the handler of request record T that first logs the request by its catalogue name, as every
// request is logged; fn(conn, body) reads the record.
template <proto::HasId T, typename Fn>
void handle(Server& server, const char* name, Fn fn) {
    handle(server, proto::send_id_of<T>, name, std::move(fn));
}

// The room kind an entry asks for: 0 versus, 1 co-op (other modes do not use rooms).
uint32_t room_kind(const fight_enter_datas& d) { return d.type == 1 ? 1 : 0; }

}  // namespace

// The parameter has been moved from by the time rng_ is set up, so the seed is read from options_;
// that member must be declared before rng_ to be initialised first.
BattleService::BattleService(Accounts& accounts, const BattleData& data, MatchOptions options)
    : accounts_(accounts), data_(data), options_(std::move(options)), rng_(options_.seed) {}

BattleService::~BattleService() = default;

// ---- the logic server ----

void BattleService::install_logic(Server& logic) {
    handle<fight_enter_data_req>(logic, "Protocal.fight_enter_data_req", [this, &logic](Connection& conn, ByteStream& body) {
        const auto req = proto::read<fight_enter_data_req>(body);
        const uint64_t pid = accounts_.player_of(conn.id());
        const Account* a = accounts_.find(pid);
        // A connection without a logged-in account gets no answer at all, just the log line.
        if (!a) {
            Log::info("match: fight data asked on connection ", conn.id(), " before a login, ignored");
            return;
        }
        fight_enter_data_req::res res;
        // A team number out of range falls back on the account's active team; should that be out
        // of range too, the next line takes team 0, so at() does not throw.
        const uint32_t team = req.team < a->teams.size() ? req.team : a->plantTeam_id;
        const auto& kinds = a->teams.at(team < a->teams.size() ? team : 0);
        fight_enter_datas& d = res.data;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // Zero marks an empty slot and must not count as an owned hero. Level and sid are
            // taken from the account, so the request cannot choose them.
            const auto owned = std::find_if(a->heros.begin(), a->heros.end(),
                                            [sid = kinds[i]](const hero_pd& h) { return h.sid == sid && sid != 0; });
            if (owned == a->heros.end()) {
                res.error = 1;  // fewer than five heroes in the team
                break;
            }
            d.heros[i] = {owned->sid, owned->lvl};
        }
        // The checks from here on run only while error is still 0, so the first failure is the one
        // reported.
        if (res.error == 0 && req.type > 3) res.error = 4;
        // The random arena fights with the five heroes of the run once they are picked, at the run's level.
        if (const auto& run = a->modes.ra_heros;
            res.error == 0 && req.type == 2 && std::find(run.begin(), run.end(), 0u) == run.end())
            for (size_t i = 0; i < run.size(); ++i) d.heros[i] = {run[i], ModesService::kArenaHeroLevel};
        // Co-op entries are limited per day; the count is raised in result_for when a battle ends,
        // not here.
        if (res.error == 0 && req.type == 1 && accounts_.pve_times_today(*a) >= Accounts::coop_limit(*a)) res.error = 2;
        if (res.error == 0) {
            d.type = req.type;
            d.is_ad = req.is_ad;
            d.fight_times = a->fight_times;
            d.fight_win_times = a->fight_win_times;
            d.fight_keep_win = a->fight_keep_win;
            d.exp = a->exp;
            d.coin = a->coin;
            d.diamond = a->diamond;
            d.pve_points = a->pve_points;
            d.nick = a->nick;
            d.fight_all_times = a->fight_all_times;
            d.ra_wt = a->ra_win_times;
            d.token = random_token();
            // A player has one valid set of fight data at a time: asking again voids the earlier
            // token, and repeated requests do not pile up in issued_.
            std::erase_if(issued_, [pid](const auto& e) { return e.second.first == pid; });
            // d refers to the data inside the reply, so the client is sent the same values that
            // are kept here for the entry.
            issued_[d.token] = {pid, d};
        }
        Log::info("match: fight data of ", pid, " for mode ", req.type, ", team ", team, ": error ", res.error);
        if (res.error == 0) arm_fault(options_.faults, FaultStep::lobby, conn, fight_enter_data_req::res::id);
        logic.send(conn, res);
    });
    handle<fight_break_id>(logic, "fight_break_id", [this](Connection& conn, ByteStream& body) {
        // The report is just logged; no battle or account changes.
        const auto req = proto::read<fight_break_id>(body);
        Log::info("match: player ", accounts_.player_of(conn.id()), " reports a broken battle of type ", req.type);
    });
}

// ---- the battle servers ----

void BattleService::install_battle(Server& battle, uint32_t server_id) {
    // Several battle servers may share this service. Handlers capture their server by reference,
    // so it and this object must outlive them, and connections are compared as server plus id,
    // since an id alone does not name the server.
    handle<battle_enter_req>(battle, "Protocal.battle_enter_req", [this, &battle, server_id](Connection& conn, ByteStream& body) {
        enter(battle, server_id, conn, proto::read<battle_enter_req>(body));
    });
    handle<battle_restore_req>(battle, "Protocal.battle_restore_req", [this, &battle](Connection& conn, ByteStream& body) {
        restore(conn, battle, proto::read<battle_restore_req>(body));
    });
    handle<battle_rand_hero_req>(battle, "Protocal.battle_rand_hero_req", [this, &battle](Connection& conn, ByteStream&) {
        const auto [r, side] = playing(battle, conn.id());
        // Here and in the handlers below, a player without a running battle is refused on the
        // spot. Otherwise the request goes to the battle, whose messages leave through the
        // callback given to it in start.
        if (!r) {
            battle_rand_hero_req::res res;
            res.error = 3;
            battle.send(conn, res);
            return;
        }
        r->battle->summon(side);
    });
    handle<battle_hero_lvlup_req>(battle, "Protocal.battle_hero_lvlup_req", [this, &battle](Connection& conn, ByteStream& body) {
        const auto req = proto::read<battle_hero_lvlup_req>(body);
        const auto [r, side] = playing(battle, conn.id());
        if (!r) {
            battle_hero_lvlup_req::res res;
            res.error = 4;
            battle.send(conn, res);
            return;
        }
        r->battle->level_up(side, req.hero_sid);
    });
    handle<battle_hero_merge_req>(battle, "Protocal.battle_hero_merge_req", [this, &battle](Connection& conn, ByteStream& body) {
        const auto req = proto::read<battle_hero_merge_req>(body);
        const auto [r, side] = playing(battle, conn.id());
        if (!r) {
            battle_hero_merge_req::res res;
            res.error = 3;
            battle.send(conn, res);
            return;
        }
        r->battle->merge(side, req.from, req.to);
    });
    handle<battle_exit_req>(battle, "Protocal.battle_exit_req", [this, &battle](Connection& conn, ByteStream&) {
        const auto [r, side] = playing(battle, conn.id());
        battle_exit_req::response res;
        res.error = r ? 0 : 1;
        // Sent before the battle is told, so the player gets this confirmation ahead of any result
        // that settle sends.
        battle.send(conn, res);
        if (!r) return;
        // The human exists here, because playing returns a battle only together with a side that
        // has one.
        Log::info("match: player ", r->humans[size_t(side)]->pid, " leaves the battle");
        r->battle->exit(side);
        // Does nothing unless the exit ended the battle. If it did, the result goes out now
        // instead of at the next tick; the battle itself stays in battles_ until tick removes it.
        settle(*r);
    });
    handle<battle_emoji_req>(battle, "battle_emoji_req", [this, &battle](Connection& conn, ByteStream& body) {
        const auto req = proto::read<battle_emoji_req>(body);
        const auto [r, side] = playing(battle, conn.id());
        if (!r) {
            battle_emoji_req::res res;
            res.error = 1;
            battle.send(conn, res);
            return;
        }
        r->battle->emote(side, req.emoji_sid);
    });
    handle<battle_conv_req>(battle, "battle_conv_req", [this, &battle](Connection& conn, ByteStream& body) {
        const auto req = proto::read<battle_conv_req>(body);
        const auto [r, side] = playing(battle, conn.id());
        if (!r) {
            battle_conv_req::res res;
            res.error = 1;
            battle.send(conn, res);
            return;
        }
        r->battle->chat(side, req.content);
    });
    handle(battle, battle_enter_cancel_id, "Protocal.battle_enter_cancel_id", [this, &battle](Connection& conn, ByteStream&) { cancel(battle, conn); });
}

// The connection is looked up at the moment of sending, so a player who has gone meanwhile is
// skipped.
void BattleService::answer_entry(const Peer& peer, const battle_enter_req::res& res) {
    if (Connection* c = peer.connection()) peer.server->send(*c, res);
}

// Decides one entry: refuse it, queue it, open a room or start a battle. Two numbers must be kept
// apart: req.type is the way of entering (0 or 3 quick match, 1 create a room, 2 join one), while
// datas.type is the game mode.
void BattleService::enter(Server& battle, uint32_t server_id, Connection& conn, const battle_enter_req& req) {
    battle_enter_req::res res;
    const Peer peer{&battle, conn.id()};
    const auto issued = issued_.find(req.datas.token);
    Log::info("match: entry of ", req.pid, " (type ", req.type, ", mode ", req.datas.type, ") on battle server ",
              server_id);
    // Tested before the fight data is used up, so the same data can still be presented to another
    // battle server.
    if (options_.full_servers.count(server_id)) {
        res.result = 8;
        return answer_entry(peer, res);
    }
    // The fight data must be the one the logic server issued to this player; its copy is the one used.
    if (issued == issued_.end() || issued->second.first != req.pid) {
        Log::error("match: entry of ", req.pid, " with fight data the logic server did not issue to it, refused");
        res.result = 1;
        return answer_entry(peer, res);
    }
    // One running battle per player. The fight data is kept in this case as well.
    if (running_of(req.pid)) {
        res.result = 3;  // the client asks to restore it
        return answer_entry(peer, res);
    }
    // Copied before the erase below, which invalidates the iterator. From there on the data is
    // spent: a refusal further down means the player has to ask the logic server for new data.
    Entrant who{req.pid, peer, server_id, issued->second.second};
    issued_.erase(issued);
    // A new entry replaces the player's earlier place in the queue or its open room, so it cannot
    // be matched twice.
    forget_waiting(req.pid);

    switch (req.type) {
        case 0:
        case 3: {
            // A player in the first-battle tutorial plays its bot: he is paired with nobody.
            const auto in_tutorial = [this](uint64_t pid) {
                // An unknown account counts as past the tutorial.
                const Account* a = accounts_.find(pid);
                return a && a->novice_guild == 0;
            };
            // The tutorial rule applies to mode 0 alone; in other modes a new player is paired
            // like the rest.
            const bool guided = who.datas.type == 0 && in_tutorial(who.pid);
            // Entries are added at the back, so this finds the longest waiting match: same battle
            // server, same mode, still connected and not in the tutorial itself. A guided player
            // matches nobody and goes on to the bot path.
            const auto other = std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) {
                return !guided && w.who.server_id == server_id && w.who.datas.type == who.datas.type &&
                       w.who.peer.connection() && !(w.who.datas.type == 0 && in_tutorial(w.who.pid));
            });
            if (other != queue_.end()) {
                // Copied before the erase destroys it. The one who waited becomes side 0, the
                // newcomer side 1.
                const Entrant first = other->who;
                queue_.erase(other);
                start(first, &who);
                return;
            }
            // With no waiting time set, the bot comes at once and the queue stays unused.
            if (options_.match_wait <= 0) {
                start(who, nullptr);
                return;
            }
            // The time is the service's own clock, which tick moves on and compares with
            // match_wait.
            queue_.push_back({who, now_});
            res.result = 2;  // matching
            return answer_entry(peer, res);
        }
        case 1: {
            // This bound also lets the search below end: with fewer than 65535 rooms open, at
            // least one number from 1 to 65535 is free.
            if (rooms_.size() >= kRoomLimit) {
                res.result = 4;
                return answer_entry(peer, res);
            }
            // Just the low 16 bits are compared, and only among rooms of the same battle server,
            // so two servers may use the same low number.
            auto taken = [&](uint32_t low) {
                return std::any_of(rooms_.begin(), rooms_.end(),
                                   [&](const Room& r) { return (r.number & 0xFFFF) == low && r.host.server_id == server_id; });
            };
            // Skips 0 and numbers in use, going from 65535 back to 1.
            while (next_room_ == 0 || next_room_ > kRoomLimit || taken(next_room_))
                next_room_ = next_room_ >= kRoomLimit ? 1 : next_room_ + 1;
            // The server id fills the high half: server 2 with room 5 gives 2 * 65536 + 5 =
            // 131077. The joiner sends this full number back.
            const uint32_t number = (server_id << 16) | next_room_;
            next_room_ = next_room_ >= kRoomLimit ? 1 : next_room_ + 1;
            rooms_.push_back({number, who});
            Log::info("match: room ", number, " created by ", who.pid);
            res.result = 5;
            res.room_num = number;
            return answer_entry(peer, res);
        }
        case 2: {
            const auto room = std::find_if(rooms_.begin(), rooms_.end(), [&](const Room& r) { return r.number == req.room_num; });
            // A room whose host has disconnected is removed here, and the joiner gets the same
            // answer as for an unknown number.
            if (room == rooms_.end() || !room->host.peer.connection() || room->host.pid == who.pid) {
                if (room != rooms_.end() && !room->host.peer.connection()) rooms_.erase(room);
                res.result = 1;  // dissolved
                return answer_entry(peer, res);
            }
            // Versus and co-op do not mix. The room stays open for a fitting partner.
            if (room_kind(room->host.datas) != room_kind(who.datas)) {
                res.result = 7;
                return answer_entry(peer, res);
            }
            // Copied before the erase, since start needs the host after the room is gone.
            const Entrant host = room->host;
            rooms_.erase(room);
            Log::info("match: ", who.pid, " joins room ", req.room_num);
            start(host, &who);
            return;
        }
        default:
            Log::error("match: unknown entry type ", req.type, " from ", req.pid);
            res.result = 6;
            return answer_entry(peer, res);
    }
}

// Builds an opponent close to the player: experience within the same level, hero levels around the
// player's mean, and a record that fits the level. It draws from rng_, so the order of calls
// affects which bot comes out.
fight_enter_datas BattleService::make_bot(const Entrant& against) {
    fight_enter_datas bot;
    bot.type = against.datas.type;
    const auto& levels = data_.levels();
    const AccountLvl_Record& own = data_.level_of(against.datas.exp);
    // Experience within the player's level.
    uint32_t low = uint32_t(std::max(0, own.id)), high = low + 100;
    // The ids serve as the experience at which a level begins, and the first larger one ends the
    // range, so the table must be in ascending order. With ids 100 and 200 a player at 150 meets a
    // bot of 100 to 199; on the last level the range is 100 wide.
    for (const auto& r : levels)
        if (r.id > own.id) {
            high = uint32_t(r.id);
            break;
        }
    // The lower bound of 1 keeps the range from being empty.
    bot.exp = low + rng_.below(std::max<uint32_t>(1, high - low));
    const auto& names = data_.robot_names();
    if (names.empty()) {
        // start gives this same next_bot_ to the bot as its pid afterwards, so the two match:
        // 12345 is called Bot345.
        bot.nick = "Bot" + std::to_string(next_bot_ % 1000);
    } else {
        // The halves come from two separate draws, which may hit the same row.
        const auto& a = names[rng_.below(uint32_t(names.size()))];
        const auto& b = names[rng_.below(uint32_t(names.size()))];
        bot.nick = a.first + b.second;
    }
    // Five distinct heroes open at that level, at about the player's hero levels.
    std::vector<int32_t> pool = data_.heroes_open_at(data_.level_of(bot.exp).lvl);
    // Too few heroes open for five slots: ask again with a level high enough to widen the choice.
    if (pool.size() < bot.heros.size()) pool = data_.heroes_open_at(1000);
    uint32_t level_sum = 0;
    for (const auto& h : against.datas.heros) level_sum += h.lvl;
    const uint32_t mean = std::max<uint32_t>(1, level_sum / uint32_t(against.datas.heros.size()));
    for (size_t i = 0; i < bot.heros.size(); ++i) {
        // Used only when the pool has run out: slot 0 gets sid 1, slot 1 sid 2 and so on.
        uint32_t sid = uint32_t(i + 1);
        if (!pool.empty()) {
            const size_t k = rng_.below(uint32_t(pool.size()));
            sid = uint32_t(pool[k]);
            // Removing the pick keeps it from being drawn again for a later slot.
            pool.erase(pool.begin() + std::ptrdiff_t(k));
        }
        const HeroSD_Record* h = data_.hero(int32_t(sid));
        const uint32_t start = h ? uint32_t(std::max(1, h->olevel)) : 1;
        // The mean is at least 1, so this gives mean - 1 to mean + 1: a mean of 4 yields 3, 4 or
        // 5. The hero's own starting level is the floor, and the next line applies the ceiling.
        const uint32_t lvl = std::max(start, mean + rng_.below(3) - std::min<uint32_t>(mean, 1));
        bot.heros[i] = {sid, std::min<uint32_t>(lvl, HeroSD::kMaxLvl)};
    }
    const uint32_t lvl = uint32_t(data_.level_of(bot.exp).lvl);
    // A level 5 bot shows 60 fights and 30 wins; result_for later reports these to the player.
    bot.fight_times = lvl * 12;
    bot.fight_win_times = lvl * 6;
    return bot;
}

// Creates the battle for a against b, or against a bot when b is null, and tells the human
// players. Returns false when there is no map for the pairing; those waiting are then told so and
// nothing is stored.
bool BattleService::start(const Entrant& a, const Entrant* b) {
    auto r = std::make_unique<Running>();
    r->humans[0] = a;
    uint64_t other_pid = 0;
    if (b) {
        r->humans[1] = *b;
        other_pid = b->pid;
    } else {
        r->bot = make_bot(a);
        // Advanced after make_bot, which reads it for the name.
        other_pid = next_bot_++;
    }
    const fight_enter_datas& da = a.datas;
    const fight_enter_datas& db = b ? b->datas : r->bot;
    const std::string map = data_.map_of(da.type, da.exp, db.exp);
    if (map.empty()) {
        battle_enter_req::res res;
        res.result = 6;
        answer_entry(a.peer, res);
        if (b) answer_entry(b->peer, res);
        return false;
    }
    std::array<Battle::SideSetup, 2> sides;
    sides[0] = {a.pid, da.nick, da.exp, da.heros, false};
    sides[1] = {other_pid, db.nick, db.exp, db.heros, b == nullptr};
    // Each battle gets its own seed, and the same order of battles repeats the same seeds: with
    // seed 1 the third battle has 1000003 + 3 = 1000006.
    const uint64_t seed = options_.seed * 1000003ull + ++battles_started_;
    // The callback below needs a pointer that stays good after r is moved into battles_; the
    // object on the heap does not move, and it owns the battle that holds the callback.
    Running* raw = r.get();
    r->token = random_token();
    r->battle = std::make_unique<Battle>(
        data_, da.type, map, sides, seed,
        [raw](int side, uint32_t msgid, const std::function<void(ByteStream&)>& write) {
            // Looked up on each send and not copied, so that messages follow a player whose peer
            // was replaced by restore. A bot's side has no human and its messages are dropped.
            const auto& human = raw->humans[size_t(side)];
            if (!human) return;
            if (Connection* c = human->peer.connection()) human->peer.server->send(*c, msgid, write);
        },
        options_.pace);
    Log::info("match: battle ", battles_started_, " on '", map, "': ", a.pid, " '", da.nick, "' against ",
              b ? "player " : "bot ", other_pid, " '", db.nick, "'");
    // Each human sees the battle from its own side: own values first, the other side's under the
    // o_ fields.
    for (int s = 0; s < 2; ++s) {
        const auto& human = r->humans[size_t(s)];
        if (!human) continue;
        const Battle::SideSetup& own = sides[size_t(s)];
        const Battle::SideSetup& other = sides[size_t(1 - s)];
        battle_enter_req::res res;
        res.result = 0;
        res.sp = data_.rules().start_sp;
        res.pvpexp = own.exp;
        res.o_pvpexp = other.exp;
        res.o_puid = uint32_t(other.pid);
        res.o_nick = other.nick;
        res.o_heros = other.deck;
        res.rand_hero_spneed = data_.rules().summon_base;
        res.pid = own.pid;
        if (Connection* c = human->peer.connection()) arm_fault(options_.faults, FaultStep::entry, *c, battle_enter_req::res::id);
        answer_entry(human->peer, res);
    }
    // Stored after the entry answers have gone out, so no step of the battle can send anything
    // ahead of them.
    battles_.push_back(std::move(r));
    return true;
}

// Brings a returning player back into its battle on a new connection, once the login token has
// been checked.
void BattleService::restore(Connection& conn, Server& battle, const battle_restore_req& req) {
    battle_restore_req::res res;
    if (!accounts_.token_ok(req.pid, req.token)) {
        Log::error("match: restore for ", req.pid, " with a token that is not its login's, refused");
        res.result = 1;
        battle.send(conn, res);
        return;
    }
    Running* r = running_of(req.pid);
    if (!r) {
        // A player whose battle ended while it was away is told 0 once; erasing the mark makes a
        // second request answer 1.
        res.result = ended_away_.erase(req.pid) ? 0 : 1;
        Log::info("match: restore for ", req.pid, ": no battle (", res.result, ")");
        battle.send(conn, res);
        return;
    }
    // running_of found the player on one of the two sides, so if it is not side 0 it is side 1.
    const int side = r->humans[0] && r->humans[0]->pid == req.pid ? 0 : 1;
    // From here on messages go to the new connection, and requests from the old one no longer
    // match this battle.
    r->humans[size_t(side)]->peer = {&battle, conn.id()};
    res = r->battle->restore_view(side);
    Log::info("match: battle of ", req.pid, " restored at ", uint64_t(r->battle->time()), " s");
    battle.send(conn, res);
}

void BattleService::cancel(Server& battle, Connection& conn) {
    const Peer peer{&battle, conn.id()};
    battle_enter_cancel_response res;
    // Matched by connection and not by pid, so a player can withdraw only what was entered on this
    // connection.
    const auto waiting = std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) { return w.who.peer == peer; });
    const auto room = std::find_if(rooms_.begin(), rooms_.end(), [&](const Room& r) { return r.host.peer == peer; });
    if (waiting != queue_.end()) {
        queue_.erase(waiting);
    } else if (room != rooms_.end()) {
        Log::info("match: room ", room->number, " dissolved by its host");
        rooms_.erase(room);
    } else {
        // Nothing left to withdraw: 2 tells the client that the battle has already begun, 1 that
        // nothing was waiting.
        res.stat = playing(battle, conn.id()).first ? 2 : 1;
    }
    battle.send(conn, res);
}

// Finds the battle and side of a connection. A finished battle does not count, so late requests
// are refused even before tick removes it. The pointer holds until that removal and must not be
// stored.
std::pair<BattleService::Running*, int> BattleService::playing(Server& battle, uint32_t conn) {
    const Peer peer{&battle, conn};
    for (auto& r : battles_)
        for (int s = 0; s < 2; ++s)
            if (r->humans[size_t(s)] && r->humans[size_t(s)]->peer == peer && !r->battle->over()) return {r.get(), s};
    return {nullptr, 0};
}

// Unlike playing, this goes by pid, so it also finds the battle of a player who has lost its
// connection.
BattleService::Running* BattleService::running_of(uint64_t pid) {
    for (auto& r : battles_)
        for (const auto& h : r->humans)
            if (h && h->pid == pid && !r->battle->over()) return r.get();
    return nullptr;
}

// The cast is there to share the lookup; running_of changes nothing.
const Battle* BattleService::battle_of(uint64_t pid) const {
    Running* r = const_cast<BattleService*>(this)->running_of(pid);
    return r ? r->battle.get() : nullptr;
}

void BattleService::forget_waiting(uint64_t pid) {
    std::erase_if(queue_, [pid](const Waiting& w) { return w.who.pid == pid; });
    std::erase_if(rooms_, [pid](const Room& r) { return r.host.pid == pid; });
}

// ---- the clock ----

void BattleService::advance(double seconds) {
    // Written this way round so that NaN is rejected as well as zero and negative times.
    if (!(seconds > 0)) return;
    // A long pause is cut to kMaxCatchUp, so one call cannot run an unbounded number of ticks.
    // What is less than a tick stays for the next call: three and a half ticks run three and keep
    // the half.
    pending_ += std::min(seconds, kMaxCatchUp);
    while (pending_ >= Battle::kTick) {
        pending_ -= Battle::kTick;
        tick();
    }
}

// One fixed step: the queue first, then the battles, then the removal of finished ones. A battle
// started from the queue gets its first step in the same tick.
void BattleService::tick() {
    now_ += Battle::kTick;
    // Quick matches that waited long enough get a bot; gone players leave the queue.
    for (size_t i = 0; i < queue_.size();) {
        // After an erase the next entry has moved to index i, so i stays put.
        if (!queue_[i].who.peer.connection()) {
            queue_.erase(queue_.begin() + std::ptrdiff_t(i));
            continue;
        }
        // The small margin makes up for rounding in the summed ticks, which could otherwise delay
        // the bot by one tick.
        if (now_ - queue_[i].since + 1e-9 >= options_.match_wait) {
            const Entrant who = queue_[i].who;
            queue_.erase(queue_.begin() + std::ptrdiff_t(i));
            start(who, nullptr);
            continue;
        }
        ++i;
    }
    for (size_t i = 0; i < battles_.size(); ++i) {
        Running& r = *battles_[i];
        r.battle->step();
        // The flag makes this happen once in a battle, for whichever humans are connected at that
        // moment.
        if (!r.mid_battle && r.battle->time() + 1e-9 >= kMidBattle) {
            r.mid_battle = true;
            for (const auto& human : r.humans)
                if (Connection* c = human ? human->peer.connection() : nullptr)
                    arm_fault(options_.faults, FaultStep::battle, *c, 0);
        }
        if (r.battle->over()) settle(r);
    }
    // Removed after the loop, so indexes stay valid during it. This also clears battles that an
    // exit ended between ticks.
    std::erase_if(battles_, [](const auto& r) { return r->battle->over(); });
}

// ---- the result ----

battle_result_nt BattleService::result_for(Running& r, int side, std::optional<fight_result_save::res>& chest) {
    const Battle& b = *r.battle;
    const Battle::Outcome& out = b.outcome();
    const Entrant& me = *r.humans[size_t(side)];
    const Battle::SideSetup& own = b.setup(side);
    const Battle::SideSetup& other = b.setup(1 - side);
    const uint32_t mode = b.mode();
    const BattleRules& rules = data_.rules();
    battle_result_nt res;
    // 0 is a win, 1 a loss and 2 a draw without a loser. Co-op is reported as 0 whatever the
    // outcome.
    res.fail = mode == 1 ? 0 : (out.loser < 0 ? 2 : (out.loser == side ? 1 : 0));
    chest.reset();
    uint32_t pve_add = 0;

    accounts_.update(me.pid, [&](Account& a) {
        ++a.fight_all_times;
        if (mode == 1) {
            // Ten points a round: 12 rounds add 120.
            pve_add = out.rounds * 10;
            a.pve_points += pve_add;
            a.pvp_rounds_max = std::max(a.pvp_rounds_max, out.rounds);
            const uint64_t day = accounts_.today();
            // The stored count belongs to pve_day; on another day it starts again, so the first
            // battle of a day gives 1.
            a.pve_day_times = (a.pve_day == day ? a.pve_day_times : 0) + 1;
            a.pve_day = day;
            // The co-op ranking lists each player's best battle with its partner and its replay.
            if (out.rounds > a.modes.coop_rounds) {
                // Reached only when the old best is beaten, so a tie keeps the earlier battle.
                ModesState& m = a.modes;
                m.coop_rounds = out.rounds;
                m.coop_points = pve_add;
                // The count already includes this battle, and the result carries the same number
                // in fight_times_all.
                m.coop_fight_times = a.fight_all_times;
                m.coop_partner_pid = other.pid;
                m.coop_partner_nick = other.nick;
                m.coop_partner_exp = other.exp;
                for (size_t i = 0; i < 5 && i < other.deck.size(); ++i) {
                    m.coop_partner_heros[i] = {other.deck[i].sid, other.deck[i].lvl};
                    m.coop_heros[i] = {own.deck[i].sid, own.deck[i].lvl};
                }
            }
        } else {
            ++a.fight_times;
            if (mode == 3) {
                // A master battle counts for the tournament alone: its score and time, no trophies or coins.
                a.modes.roll_master_day(accounts_.today());
                // The day is rolled before this score is added, so the order must stay.
                a.modes.master_score += b.score(side);
                a.modes.master_time += uint32_t(out.duration);
                ++a.modes.master_entries;
                if (res.fail == 0) ++a.fight_win_times;
            } else if (res.fail == 0) {
                // The streak before this win counts, up to 4: the first win adds nothing, while
                // one after six straight wins adds 5 * 4 = 20. Mode 2 pays the coins but no
                // experience.
                const uint32_t streak = std::min<uint32_t>(a.fight_keep_win, 4);
                res.reward_exp_base = mode == 2 ? 0 : rules.win_exp;
                res.reward_exp_keep = mode == 2 ? 0 : 5 * streak;
                res.reward_coin_base = rules.win_coin;
                res.reward_coin_keep = 5 * streak;
                a.exp += res.reward_exp_base + res.reward_exp_keep;
                a.coin += res.reward_coin_base + res.reward_coin_keep;
                ++a.fight_win_times;
                ++a.fight_keep_win;
                if (mode == 2) {
                    ++a.ra_win_times;
                    // Wins of the run stop at the number of rewards, whereas ra_win_times above
                    // goes on counting.
                    a.modes.ra_wins = std::min(a.modes.ra_wins + 1, ModesService::kArenaRewards);
                }
                // The chest goes into the first empty slot; with none free the win is booked
                // without a chest.
                const auto slot = std::find_if(a.tboxs.begin(), a.tboxs.end(), [](const tbox& t) { return t.sid == 0; });
                if (slot != a.tboxs.end() && !data_.battle_chests().empty()) {
                    // Earlier chests are the common ones: each is twice as likely as the next.
                    const auto& kinds = data_.battle_chests();
                    // Moves on at even odds and stops at the last kind, which takes what remains:
                    // three kinds come at 1/2, 1/4 and 1/4.
                    uint32_t pick = 0;
                    while (pick + 1 < kinds.size() && rng_.below(2) == 1) ++pick;
                    slot->sid = kinds[pick];
                    slot->opentime = 0;
                    // Handed to settle through the out parameter, to be sent as its own message
                    // after the result.
                    chest.emplace();
                    chest->slot_index = uint32_t(slot - a.tboxs.begin());
                    chest->sid = slot->sid;
                }
            } else if (res.fail == 1) {
                if (mode == 2) a.modes.ra_fail = 1;
                // A player cannot lose more than it has: with 3 left and a loss of 5, it loses 3.
                // The capped value is also the one reported.
                res.fail_exp = mode == 2 ? 0 : std::min(a.exp, rules.loss_exp);
                a.exp -= res.fail_exp;
                // Only a loss ends the streak here; a draw leaves it as it is.
                a.fight_keep_win = 0;
            }
        }
        a.exp_max = std::max(a.exp_max, a.exp);

        // Copied inside the update, after the changes, so the client receives the new totals.
        fight_result_save_datas& sd = res.sd;
        sd.type = mode;
        sd.fight_times = a.fight_times;
        sd.fight_win_times = a.fight_win_times;
        sd.fight_keep_win = a.fight_keep_win;
        sd.cur_exp = a.exp;
        sd.cur_coin = a.coin;
        sd.cur_diamond = a.diamond;
        // In mode 3 the tournament score travels in this field instead of the co-op points.
        sd.pve_points = mode == 3 ? a.modes.master_score : a.pve_points;
        sd.rounds = out.rounds;
        sd.pid = a.pid;
        sd.nick = a.nick;
        sd.fight_times_all = a.fight_all_times;
    });
    fight_result_save_datas& sd = res.sd;
    sd.heros = own.deck;
    sd.o_pid = other.pid;
    sd.o_exp = other.exp;
    sd.o_nick = other.nick;
    sd.o_heros = other.deck;
    sd.pve_points_add = mode == 3 ? b.score(side) : pve_add;
    sd.battle_duration_time = uint32_t(out.duration);
    sd.ra_bwin = mode == 2 && res.fail == 0 ? 1 : 0;
    // Made once in start, so both players of a battle get the same token.
    sd.token = r.token;
    if (const auto& o = r.humans[size_t(1 - side)]) {
        if (const Account* oa = accounts_.find(o->pid)) {
            res.o_fight_times = oa->fight_times;
            res.o_win_times = oa->fight_win_times;
        }
    } else {
        // A bot has no account, so the record invented by make_bot is shown.
        res.o_fight_times = r.bot.fight_times;
        res.o_win_times = r.bot.fight_win_times;
    }
    return res;
}

// Reached from both the exit handler and tick, so the flag is set before any work to book a battle
// just once.
void BattleService::settle(Running& r) {
    if (!r.battle->over() || r.settled) return;
    r.settled = true;
    for (int s = 0; s < 2; ++s) {
        const auto& human = r.humans[size_t(s)];
        if (!human) continue;
        std::optional<fight_result_save::res> chest;
        const battle_result_nt res = result_for(r, s, chest);
        Connection* c = human->peer.connection();
        Log::info("match: result for ", human->pid, ": mode ", res.sd.type, ", fail ", res.fail, ", trophies ",
                  res.sd.cur_exp, ", coins ", res.sd.cur_coin);
        // The account is already updated at this point. An absent player gets no messages, only a
        // mark that restore answers later.
        if (!c) {
            ended_away_.insert(human->pid);
            continue;
        }
        Server& server = *human->peer.server;
        arm_fault(options_.faults, FaultStep::result, *c, battle_result_nt::id);
        server.send(*c, res);
        if (chest) server.send(*c, *chest);
        if (options_.on_result) options_.on_result(human->pid, res.sd);
        // result_for has just raised the daily count, so a co-op player is sent the new number
        // together with the limit.
        if (res.sd.type == 1)
            if (const Account* a = accounts_.find(human->pid)) {
                const fight_result_save::res_pve_day_times_chg times{accounts_.pve_times_today(*a), Accounts::coop_limit(*a)};
                server.send(*c, times);
            }
    }
}

}  // namespace server
