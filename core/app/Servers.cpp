/*
 * Runs the game's connections: one logic session and one session per listed battle server, of
 * which one is current. A start-up routine connects the logic session, checks the version, fetches
 * the list, opens the first battle server and logs in. After that, broken sessions, overdue
 * answers, battle silence and long pauses all lead to ReConnect through a session's error
 * callback. Reselection walks the list for a battle server with room and makes it current.
 * Sessions that stop being current go through retire(), so that no routine or callback revives
 * them.
 */
#include "core/app/Servers.h"

#include <algorithm>

#include "core/app/MainLink.h"
#include "core/data/Ctt.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/Routing.h"
#include "core/protocol/ServerMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"

using engine::Log;
using NetStat = NetSession::NetStat;

std::string Servers::Host;
int Servers::LogicServerPort = 0;
// Empty optional until a list has arrived; an engaged but empty vector means the logic server
// listed no battle servers.
std::optional<std::vector<Servers::battle_info>> Servers::mBattleServers;
bool Servers::GameMainReConnet = false;
engine::Seam<Servers::Pages> Servers::pages("server manager pages (Servers::Pages)");
double Servers::AnswerWait = Servers::kAnswerWait;
double Servers::BattleSilence = Servers::kBattleSilence;

namespace {

double now(const engine::Component& c) { return c.world().clock().realtime_since_startup(); }

void status(std::string_view text) {
    if (Servers::Pages* p = Servers::pages.get()) p->status(text);
}

void status_done() {
    if (Servers::Pages* p = Servers::pages.get()) p->status_done();
}

// With no pages installed this is false, so errors and pauses are handled as outside a battle.
bool BattleScene() {
    Servers::Pages* p = Servers::pages.get();
    return p && p->battle_scene();
}

bool ReplayPlaying() {
    Servers::Pages* p = Servers::pages.get();
    return p && p->replay_playing();
}

// Counts characters by skipping continuation bytes (10xxxxxx): "né" is three bytes but gives 2.
size_t utf8_length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void Servers::awake() {
    engine::SingleInstance<Servers>::awake();
    world().service<engine::Platform>().add_pause_listener(*this, [this](bool pause) { OnApplicationPause(pause); });
    // With no live instance the gate lets the message through; otherwise Admit() decides.
    NetSession::mAnswerGate = [](NetSession* ns, uint32_t msgid) { return !inst || inst->Admit(ns, msgid); };
    start_routine(ConnectServersAndLogin(false));
}

NetSession* Servers::add_session() { return game_object()->add_component<NetSession>(); }

// A negative id goes to the logic session; the sign is tested first because the cast would turn it
// into a huge id. The result is null while the chosen session does not exist.
NetSession* Servers::WhichServer(int msgid) const {
    return msgid >= 0 && proto::routes_to_battle(static_cast<uint32_t>(msgid)) ? mCurBattleServer : mLogicServer;
}

// Without a session the message is logged and lost; nothing queues it for later.
void Servers::SendMsg(int msgid) {
    NetSession* s = inst ? inst->WhichServer(msgid) : nullptr;
    if (!s) {
        Log::error("Net Error,On SendMsg msg id=", msgid, " (no session)");
        return;
    }
    s->Send_Msg(msgid);
}

// The caller must handle null: the missing session is only logged here.
NetSession* Servers::session_for(int msgid) {
    NetSession* s = inst ? inst->WhichServer(msgid) : nullptr;
    if (!s) Log::error("Net Error,On SendMsg msg id=", msgid, " (no session)");
    return s;
}

bool Servers::DiamondEconomy() { return Ctt::data_version() == 2; }

// Returns only when the session is connected; on failure it does not give up but keeps watching
// the last attempt. Code after a co_await of it can therefore rely on a connection having been
// reached, and whoever no longer wants the session must stop the routine.
engine::Routine Servers::ConnectServer(NetSession* s) {
    co_await engine::next_frame();
    s->ConnectOne();
    // Counts the first attempt too, so kAttempts is the number of retries: were it 3, ConnectOne
    // would run four times, and the fourth would bring the final tip.
    int count = 1;
    double start = now(*this);
    for (;;) {
        if (s->mStat == NetStat::allright) co_return;
        // Any state other than connecting is a failure at once; an attempt still connecting fails
        // after kAttemptLimit.
        const bool failed = s->mStat != NetStat::connecting || now(*this) - start > kAttemptLimit;
        if (failed && count <= kAttempts) {
            status("网络连接失败,重连中");
            s->Close();
            co_await engine::next_frame();
            s->ConnectOne();
            ++count;
            start = now(*this);
            // The final tip appears as soon as the last retry has started. From here the failure
            // branch is closed, and the loop just checks once a frame whether that retry succeeds.
            if (count > kAttempts) {
                status("服务器连接失败");
                if (Pages* p = pages.get()) p->unreachable();
                Log::info("服务器连接失败");
                // The player may well kill the app now: what it keeps is on disk first.
                save_prefs();
                continue;
            }
            co_await engine::wait_real_seconds(kRetryWait);
        }
        co_await engine::next_frame();
    }
}

engine::Routine Servers::ConnectServersAndLogin(bool IsTestServer) {
    status("服务器连接中...");

    // Polls once a frame until the bridge exists and has delivered both values. Host and port are
    // static, so a redirected run or a later login skips the loop and uses the address already
    // known.
    while (LogicServerPort == 0 || Host.empty()) {
        channel* bridge = channel::inst;
        LogicServerPort = bridge ? bridge->getServerPort() : 0;
        Log::info("connect servers");
        if (bridge) Host = channel::channelId == 2 ? bridge->getServerHost() : bridge->cur_config.serversHost;
        co_await engine::next_frame();
    }

    NetSession* logic = add_session();
    mLogicServer = logic;
    mCurBattleServer = nullptr;
    logic->SetEndPoint(Host, LogicServerPort);
    Log::info("logic server ", Host, ":", LogicServerPort);
    co_await ConnectServer(logic);

    if (!IsTestServer) {
        bool answered = false;
        bool redirected = false;
        // The handler refers to this routine's locals: it ends with the wait (or with the routine).
        NetSession::Listener version = NetSession::Listen<version_check_res>(
            [this, logic, &answered, &redirected](NetSession*, const version_check_res& res) {
            answered = true;
            // Both a set flag and a host longer than one character are needed; with a flag but a
            // host such as "0" the check counts as passed.
            if (res.flag != 0 && utf8_length(res.host) > 1) {
                Host = res.host;
                LogicServerPort = res.port;
                Log::info("version check: moved to ", Host, ":", LogicServerPort);
                logic->Close();
                redirected = true;
                // The new run gets true and so skips the version check, which means a redirected
                // server is not asked to redirect again. It makes its own logic session, while
                // this run ends below.
                start_routine(ConnectServersAndLogin(true));
            } else {
                Log::info("version check passed");
            }
        });
        // The request is passed as a function because AskLogic may have to send it again on a new
        // connection.
        co_await AskLogic(logic, [logic] { logic->Send_Msg(version_check_req{channel::channelId, channel::GameVersion}); },
                          &answered);
        version.reset();
        // Must come before anything else touches the session: the handler has closed it and
        // another run has taken over.
        if (redirected) co_return;
    }

    channel::gameEnvi = IsTestServer ? 2 : 1;

    bool listed = false;
    // As the version check's: the handler refers to `listed`, so it ends with the wait. A list that
    // arrives later, on any session, finds no handler and is dropped; the sessions below stay those of
    // the list they were built from.
    NetSession::Listener listing = NetSession::Listen<battle_server_list_res>([&listed](NetSession*, const battle_server_list_res& res) {
        std::vector<battle_info> list;
        list.reserve(res.servers.size());
        for (const auto& s : res.servers) list.push_back({s.host, s.port, s.name, s.id, s.limit_players});
        mBattleServers = std::move(list);
        listed = true;
    });
    // Comes back only with the answer in, so mBattleServers holds a list from here on, though
    // perhaps an empty one.
    co_await AskLogic(logic, [logic] { logic->Send_Msg<battle_server_list_req>(); }, &listed);
    listing.reset();
    Log::info("battle servers: ", mBattleServers->size());
    // Broken right after the list: connected again before the login, which comes next anyway.
    if (logic->IfNetError()) co_await ConnectServer(logic);

    // Armed only now, because until here AskLogic and ConnectServer deal with breaks themselves;
    // an earlier callback would start a second reconnect on the same session beside them.
    logic->mOnNetErrorCB = [this](NetSession* ns) { OnNetError(ns); };

    // Each entry gets a session with its address but no connection. Only the first is connected
    // below; the others wait for a switch or a reselection.
    for (size_t i = 0; i < mBattleServers->size(); ++i) {
        auto& entry = (*mBattleServers)[i];
        entry.ns = add_session();
        entry.ns->idx = static_cast<uint32_t>(i);
        entry.ns->SetEndPoint(entry.host, static_cast<int>(entry.port));
    }

    if (!mBattleServers->empty()) {
        co_await SetBattleServer(mBattleServers->front().ns);
    } else {
        // With no battle servers listed, the logic session carries battle messages too. Code
        // comparing against either pointer must expect both to be the same session.
        mCurBattleServer = logic;
    }
    Log::info("battle session ", mCurBattleServer->mHost, ":", mCurBattleServer->mPort, " ready");

    MainLink* main = MainLink::seam.get();
    if (!main) co_return;
    main->AddLogin(*game_object());
    // A logic session that broke since its error callback was armed is being reconnected, and that
    // reconnect logs in once the session is back: one login, not one lost on the broken session.
    if (logic->mStat == NetStat::allright) main->LoginRequest();
    else Log::info("login: once the logic session is reconnected");
    status(LocalLanguage::L("登陆中") + "...");

    // The login request may also have come from ReConnect, so this waits for the result and not
    // for the request sent above.
    co_await engine::wait_until([main] { return main->LoginComplete(); });

    status("登陆成功");
    status_done();
    if (Pages* p = pages.get()) p->logged_in();
    NetSession::On<Protocal::battle_restore_req::res>([](NetSession*, Protocal::battle_restore_req::res res) {
        if (MainLink* link = MainLink::seam.get()) link->RestoreBattle(std::move(res));
    });
}

// Sends the request up to kAttempts times, with a fresh connection between asks, and returns only
// once *answered is true. The flag belongs to the caller's routine, which has to stay suspended
// here while it is being watched.
engine::Routine Servers::AskLogic(NetSession* logic, std::function<void()> ask, const bool* answered) {
    for (int asked = 1;; ++asked) {
        ask();
        const double until = now(*this) + kAttemptLimit;
        auto settled = engine::wait_until([this, logic, answered, until] {
            return *answered || logic->IfNetError() || now(*this) > until;
        });
        co_await settled;
        // Looked at before the session state, so an answer followed at once by a break still
        // counts.
        if (*answered) co_return;
        Log::error("logic server: ", logic->IfNetError() ? "the session broke" : "no answer", " while connecting (ask ",
                   asked, " of ", kAttempts, ")");
        if (asked >= kAttempts) {
            // As after the last connect attempt: the final tips, and an answer may still come.
            status("服务器连接失败");
            if (Pages* p = pages.get()) p->unreachable();
            Log::info("服务器连接失败");
            save_prefs();
            // No time limit and no further reconnect: only an answer on the present connection
            // ends this wait.
            auto late = engine::wait_until([answered] { return *answered; });
            co_await late;
            co_return;
        }
        logic->Close();
        co_await ConnectServer(logic);
    }
}

void Servers::arm(NetSession* ns) {
    ns->mOnNetErrorCB = [this](NetSession* s) { OnNetError(s); };
}

// Remembers the routine connecting a session so that retire() can stop it. Entries of finished
// routines are swept out on the way, and a routine that has already ended is not stored.
void Servers::track_connect(NetSession* ns, engine::RoutineHandle routine) {
    std::erase_if(connecting_, [this, ns](const auto& c) { return c.first == ns || !is_running(c.second); });
    if (is_running(routine)) connecting_.emplace_back(ns, routine);
}

void Servers::retire(NetSession* ns) {
    for (auto it = connecting_.begin(); it != connecting_.end(); ++it) {
        if (it->first != ns) continue;
        // The handle is copied first because erase() invalidates the iterator.
        const engine::RoutineHandle routine = it->second;
        connecting_.erase(it);
        stop_routine(routine);
        break;
    }
    // The connect routine is stopped by now; still running, it would take the closed session for a
    // failed attempt and connect it again. Clearing the callback keeps later errors from starting
    // a reconnect.
    ns->Close();
    ns->ResetStat();
    ns->mOnNetErrorCB = nullptr;
}

// Only swaps the pointer and retires the previous session. Connecting and arming the new one is
// left to the caller.
void Servers::make_current(NetSession* ns) {
    if (NetSession* old = mCurBattleServer; old && old != ns) retire(old);
    mCurBattleServer = ns;
}

engine::Routine Servers::SetBattleServer(NetSession* ns) {
    // Returns at once for the current session, without waiting for it to be connected.
    if (ns == mCurBattleServer) co_return;
    make_current(ns);
    co_await ConnectServer(ns);
    arm(mCurBattleServer);
}

// The callback runs in every case, whether the id is unknown, already current, connected or too
// slow, so it must not take a connection for granted.
engine::Routine Servers::SetBattleServer(uint32_t id, void_cb_t cb) {
    NetSession* target = nullptr;
    if (mBattleServers) {
        for (const battle_info& entry : *mBattleServers) {
            if (entry.id != id) continue;
            target = entry.ns;
            break;
        }
    }
    if (target && target != mCurBattleServer) {
        make_current(target);
        // The connect retries on its own; the caller waits for it only so long.
        track_connect(target, start_routine([](Servers* self, NetSession* s) -> engine::Routine {
            // The session and the instance are parameters, not captures: parameters are copied
            // into the coroutine's frame, while captures would vanish with the temporary lambda at
            // the first suspension.
            co_await self->ConnectServer(s);
            // Another session may have become current during the connect; arming this one would
            // then let a retired session reconnect itself.
            if (self->mCurBattleServer == s) self->arm(s);
        }(this, target)));
        const double until = now(*this) + kSwitchWait;
        auto ready = engine::wait_until([this, target, until] {
            return target->mStat == NetStat::allright || now(*this) > until;
        });
        co_await ready;
        if (target->mStat != NetStat::allright)
            Log::error("battle server ", id, " not reached within ", kSwitchWait, " s; going on without it");
    }
    if (cb) cb();
}

// Gives 0 when the current session is not in the list, as when the logic session doubles as the
// battle session.
uint32_t Servers::GetCurBattleServerId() const {
    const battle_info* entry = entry_of(mCurBattleServer);
    return entry ? entry->id : 0;
}

Servers::battle_info* Servers::entry_of(const NetSession* ns) const {
    if (!mBattleServers || !ns) return nullptr;
    for (battle_info& entry : *mBattleServers)
        if (entry.ns == ns) return &entry;
    return nullptr;
}

// ---- reselection ----

void Servers::AutoReSelectBattleServer(void_cb_t w, void_cb_t none_free) {
    // A call during an unfinished walk replaces both callbacks, and the earlier ones are dropped
    // without being called.
    auto_re_select_bs_waiter = std::move(w);
    auto_re_select_bs_none_free = std::move(none_free);
    // Two walks at once would close and connect each other's sessions.
    stop_routine(walk_);
    walk_ = start_routine(UpdateBattleServerInfo());
}

// Connects and asks the servers one after another in list order. Answers are handled as they come,
// so a server may be chosen while later ones are still being tried; a waiter still set at the end
// means that none had room.
engine::Routine Servers::UpdateBattleServerInfo() {
    NetSession::On<battle_players_count>([](NetSession* ns, const battle_players_count& res) {
        if (inst && ns) inst->OnQueryBattlePlayersNumberRes(ns, res);
    });
    unanswered_.clear();
    const size_t count = mBattleServers ? mBattleServers->size() : 0;
    Log::info("battle server reselection: asking ", count, " battle servers");
    for (size_t i = 0; i < count; ++i) {
        NetSession* ns = (*mBattleServers)[i].ns;
        if (!ns) continue;
        // The current session is left as it is: TryConnect would close a connection that may be in
        // use.
        if (ns != mCurBattleServer) co_await TryConnect(ns);
        battle_info& entry = (*mBattleServers)[i];
        if (ns->mStat == NetStat::allright) {
            entry.online = true;
            ns->ping_time = now(*this);
            ns->Send_Msg<battle_players_query>();
            unanswered_.push_back(ns);
        } else {
            entry.online = false;
            Log::error("battle server reselection: battle server ", entry.id, " (", ns->mHost, ":", ns->mPort,
                       ") not reached");
            // This also ends an attempt that ran out of time and is still connecting. The current
            // session is spared, since its own reconnect may be under way.
            if (ns != mCurBattleServer) retire(ns);
        }
    }
    const double until = now(*this) + kSelectAnswerWait;
    auto answered = engine::wait_until([this, until] {
        // A session lost meanwhile will not answer.
        std::erase_if(unanswered_, [](const NetSession* s) { return s->mStat != NetStat::allright; });
        return unanswered_.empty() || now(*this) >= until;
    });
    co_await answered;
    unanswered_.clear();
    if (auto_re_select_bs_waiter) GiveUpReselection();
    // Servers that were asked and never answered are not left connected.
    if (mBattleServers)
        for (const battle_info& entry : *mBattleServers)
            if (entry.ns && entry.ns != mCurBattleServer && entry.ns->mStat != NetStat::none) retire(entry.ns);
}

// Makes a single attempt without retries or tips. It reports nothing itself: the caller reads
// mStat, which may still be connecting after the time limit.
engine::Routine Servers::TryConnect(NetSession* ns) {
    ns->Close();
    ns->ResetStat();
    ns->ConnectOne();
    const double until = now(*this) + kSelectAttemptLimit;
    auto settled = engine::wait_until([this, ns, until] { return ns->mStat != NetStat::connecting || now(*this) > until; });
    co_await settled;
}

void Servers::GiveUpReselection() {
    Log::error("battle server reselection: no battle server has room");
    auto_re_select_bs_waiter = nullptr;
    // Moved out and cleared before the call, so that a callback which starts another reselection
    // does not have its new callbacks wiped afterwards.
    void_cb_t none_free = std::move(auto_re_select_bs_none_free);
    auto_re_select_bs_none_free = nullptr;
    if (none_free) none_free();
}

void Servers::OnQueryBattlePlayersNumberRes(NetSession* ns, const battle_players_count& res) {
    battle_info* entry = entry_of(ns);
    if (!entry) return;  // not a session of the list
    std::erase(unanswered_, ns);
    entry->players = res.count * 2;
    // Seconds from the query to its answer, measured from the ping_time the walk set just before
    // sending.
    entry->delay = now(*this) - ns->ping_time;
    // Signed, so that a limit below the margin leaves no room at all.
    const bool room = static_cast<int64_t>(res.count) < static_cast<int64_t>(entry->limit_players) - kPlayerMargin;
    Log::info("battle server ", entry->id, ": ", res.count, " players of ", entry->limit_players);
    // The first server with room wins. Later answers find no waiter, update their entry and fall
    // through to the retire below.
    if (room && auto_re_select_bs_waiter) {
        if (ns != mCurBattleServer) {
            // No connect is needed, since this session has just answered; it only has to replace
            // the old one and get its error callback.
            make_current(ns);
            arm(ns);
        }
        Log::info("battle server reselection: battle server ", entry->id, " has room");
        void_cb_t w = std::move(auto_re_select_bs_waiter);
        auto_re_select_bs_waiter = nullptr;
        auto_re_select_bs_none_free = nullptr;
        w();
    }
    // A server that was only asked is disconnected once it has answered; the one just chosen is
    // current by now and stays.
    if (ns != mCurBattleServer) retire(ns);
}

// ---- answers the player waits for ----

void Servers::Await(int request_id, uint32_t answer_id, std::string_view what) {
    Servers* self = inst;
    NetSession* ns = self ? self->WhichServer(request_id) : nullptr;
    if (!ns) return;
    // One wait per answer id: asking again restarts the deadline. The given-up mark goes as well,
    // or the answer to the new request could be dropped as late.
    std::erase_if(self->waits_, [answer_id](const Wait& w) { return w.answer == answer_id; });
    std::erase_if(self->given_up_, [answer_id](const GivenUp& g) { return g.answer == answer_id; });
    self->waits_.push_back({ns, answer_id, std::string(what), now(*self) + AnswerWait});
}

void Servers::Forget(uint32_t answer_id) {
    if (Servers* self = inst) std::erase_if(self->waits_, [answer_id](const Wait& w) { return w.answer == answer_id; });
}

bool Servers::Awaiting(uint32_t answer_id) {
    const Servers* self = inst;
    return self && std::any_of(self->waits_.begin(), self->waits_.end(), [answer_id](const Wait& w) { return w.answer == answer_id; });
}

bool Servers::Admit(NetSession* ns, uint32_t msgid) {
    // An answer ends its wait on whichever session it comes (a reselection may have moved the battle).
    std::erase_if(waits_, [msgid](const Wait& w) { return w.answer == msgid; });
    // Session, connection attempt and id must all match, so an answer arriving on a newer
    // connection is let through.
    const auto late = std::find_if(given_up_.begin(), given_up_.end(), [ns, msgid](const GivenUp& g) {
        return g.ns == ns && g.attempt == ns->attempt() && g.answer == msgid;
    });
    if (late == given_up_.end()) return true;
    // Each mark drops one answer; the next with the same id passes unless another mark matches it.
    given_up_.erase(late);
    Log::error("late answer ", msgid, " to a request that was given up: dropped");
    return false;
}

void Servers::update() {
    const double t = now(*this);
    for (size_t i = 0; i < waits_.size(); ++i) {
        if (t < waits_[i].until) continue;
        GiveUp(i);
        return;  // the rest waits for the next frame: the break may have ended them
    }
    WatchBattleSilence();
}

void Servers::GiveUp(size_t i) {
    // A copy, because the entry is erased on the next line while its fields are still needed.
    const Wait w = waits_[i];
    waits_.erase(waits_.begin() + static_cast<std::ptrdiff_t>(i));
    NetSession* ns = w.ns;
    // The session may have been replaced since the request; one that is no longer in use must not
    // be broken, as that could start a reconnect.
    const bool ours = ns == mLogicServer || ns == mCurBattleServer;
    Log::error("no ", w.what, " (", w.answer, ") within ", AnswerWait, " s: ",
               ours && ns->mStat == NetStat::allright ? "the session is taken as broken" : "given up");
    // The attempt is noted before the break below, so the mark belongs to the connection the
    // request went out on.
    given_up_.push_back({ns, ns->attempt(), w.answer});
    // Every other wait on that session goes with it.
    std::erase_if(waits_, [ns](const Wait& o) { return o.ns == ns; });
    status_done();
    status(kBrokenTip);
    if (ours && ns->mStat == NetStat::allright) {
        // Noted before the break, because ReConnect looks the session up here to know that it has
        // a tip to take down.
        told_.push_back(ns);
        ns->OnNetError(NetStat::err_break);
    } else if (!ours || ns->mStat == NetStat::none) {
        // Nothing to reconnect: the tip has been seen, the player is free again.
        status_done();
    }
}

// Catches a connection that still counts as fine but delivers nothing during a live battle. It
// goes the same way as a reported error, so the restore is requested after the reconnect.
void Servers::WatchBattleSilence() {
    NetSession* ns = mCurBattleServer;
    if (!ns || ns->mStat != NetStat::allright || !LiveBattle(ns)) return;
    // While a map loads the session is held (its frames wait) and nothing is heard by design.
    MainLink* main = MainLink::seam.get();
    if (!ns->enabled() || (main && main->BattleLoading())) return;
    const double quiet = now(*this) - ns->last_heard();
    if (quiet < BattleSilence) return;
    Log::error("battle session silent for ", quiet, " s: taken as broken");
    ns->OnNetError(NetStat::err_break);
}

// A null session means the message is routed by its id. Without a MainLink the player id and token
// keep their defaults.
void Servers::AskRestore(NetSession* on) {
    Protocal::battle_restore_req msg;
    if (MainLink* main = MainLink::seam.get()) {
        msg.pid = main->LoginAnswer().pid;
        msg.token = main->LoginAnswer().token;
    }
    if (on) on->Send_Msg(msg);
    else SendMsg(msg);
    Await<Protocal::battle_restore_req, Protocal::battle_restore_req::res>("battle restore answer");
}

// ---- errors, pauses, quit ----

void Servers::OnNetError(NetSession* ns) {
    // What the player waited for on that session is lost with it; the reconnect takes over.
    std::erase_if(waits_, [ns](const Wait& w) { return w.ns == ns; });
    // Tracked so that retiring the session also stops its reconnect.
    track_connect(ns, start_routine(ReConnect(ns)));
}

// A replay does not count even while the battle scene is up, so it is neither watched for silence
// nor restored.
bool Servers::LiveBattle(const NetSession* ns) const {
    const bool scene = BattleScene();
    const bool replay = ReplayPlaying();
    return scene && IsBattleServer(ns) && !replay;
}

engine::Routine Servers::ReConnect(NetSession* ns) {
    // Taken before the connect, which can last long: what counts is whether the break hit a live
    // battle, not what is on screen afterwards.
    const bool live = LiveBattle(ns);
    Log::info("reconnect ", ns == mLogicServer ? "logic" : "battle", " session ", ns->mHost, ":", ns->mPort,
              " (", to_string(ns->mStat), ")", live ? " during a live battle" : "");
    if (live) status("恢复战斗中");
    co_await ConnectServer(ns);
    if (ns == mLogicServer) {
        // The logic server knows the player on the new connection only after a login, also when the
        // session doubles as the battle session (no battle servers listed).
        if (MainLink* main = MainLink::seam.get()) {
            // The lobby is left alone while a battle scene is up; the login is sent either way.
            if (!BattleScene()) main->CleanLobby();
            main->LoginRequest();
        }
        if (!live) status_done();
    }
    if (const auto told = std::find(told_.begin(), told_.end(), ns); told != told_.end()) {
        // A request given up on it broke it: the tip goes once it is back, unless a restore follows.
        told_.erase(told);
        if (!live) status_done();
    }
    if (live) {
        // On this session itself: it is the battle's, whatever the routing says.
        AskRestore(ns);
        GameMainReConnet = true;
        Log::info("reconnected: battle restore requested");
    }
    // A session replaced during the wait stays unarmed, so its later errors start nothing.
    if (ns == mLogicServer || ns == mCurBattleServer) arm(ns);
}

void Servers::OnApplicationPause(bool pause) {
    const double t = now(*this);
    if (pause) {
        mPauseTime = t;
        Log::info("app paused");
        return;
    }
    // Within a nanosecond counts as equal, as for every wait on the frame clock: sums of frame times
    // do not slip a threshold.
    const double d = t - mPauseTime + 1e-9;
    Log::info("app resumed after ", t - mPauseTime, " s");
    if (d < kPauseBreak) return;
    const bool scene = BattleScene();
    const bool replay = ReplayPlaying();
    // In a battle, any pause from kPauseBreak up breaks the battle session alone, however long it
    // was. Elsewhere nothing happens below kPauseRelogin: were the limits 10 and 60 s, a 30 s
    // pause would matter only in battle.
    if (scene && !replay && mCurBattleServer) {
        Log::info("pause: the battle session is broken");
        mCurBattleServer->OnNetError(NetStat::err_break);
        return;
    }
    if (d < kPauseRelogin) return;
    Log::info("pause: the battle and logic sessions are broken");
    if (mCurBattleServer) mCurBattleServer->OnNetError(NetStat::err_break);
    if (mLogicServer) mLogicServer->OnNetError(NetStat::err_break);
}

void Servers::OnApplicationQuit() {
    if (mBattleServers)
        for (const battle_info& entry : *mBattleServers)
            if (entry.ns) entry.ns->Close();
    if (mLogicServer) mLogicServer->Close();
}

void Servers::ReLogin() {
    // Whatever connects, switches or walks works on the sessions that go now.
    stop_all_routines();
    // The handles belong to routines that were just stopped, so retire() must not find them.
    connecting_.clear();
    walk_ = {};
    // The walk is gone and can no longer report, so whoever waits for a battle server is told
    // here.
    if (auto_re_select_bs_waiter) GiveUpReselection();
    if (mBattleServers)
        for (const battle_info& entry : *mBattleServers)
            if (entry.ns) retire(entry.ns);
    // Dropped only after the loop, since the entries are what leads to the sessions to retire.
    mBattleServers.reset();
    if (mLogicServer) retire(mLogicServer);
    mCurBattleServer = nullptr;
    start_routine(ConnectServersAndLogin(false));
}

void Servers::save_prefs() {
    engine::Prefs& prefs = world().prefs();
    // Preferences without a file have nowhere to go, so saving is skipped.
    if (!prefs.file().empty()) prefs.save();
}
