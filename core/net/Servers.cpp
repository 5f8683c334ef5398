/*
 * Brings up the logic session, has the server's version checked, takes the list of battle servers
 * and leads on to login, all as routines on the main thread. One session is added per listed
 * battle server, and mCurBattleServer marks the one that battle-routed messages go to; the rest go
 * to the logic session. Switching servers runs through make_current, which retires the old session
 * before the new one connects. An established session gets a one-shot error callback that starts
 * ReConnect, which installs the callback again once the connection is back.
 */
#include "core/net/Servers.h"

#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "core/data/Ctt.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/Routing.h"
#include "core/protocol/ServerMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/world.h"

using engine::Log;
using NetStat = NetSession::NetStat;

std::string Servers::Host;
int Servers::LogicServerPort = 0;
std::optional<std::vector<Servers::battle_info>> Servers::mBattleServers;
bool Servers::GameMainReConnet = false;
Servers::Hooks Servers::hooks;

namespace {

double now(const engine::Component& c) { return c.world().clock().realtime_since_startup(); }

void status(std::string_view text) {
    if (Servers::hooks.status) Servers::hooks.status(text);
}

void status_done() {
    if (Servers::hooks.status_done) Servers::hooks.status_done();
}

// Counts characters, not bytes: continuation bytes (10xxxxxx) are skipped, so "é", stored as C3
// A9, counts as 1.
size_t utf8_length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void Servers::awake() {
    engine::SingleInstance<Servers>::awake();
    start_routine(ConnectServersAndLogin(false));
}

NetSession* Servers::add_session() { return game_object()->add_component<NetSession>(); }

NetSession* Servers::WhichServer(int msgid) const {
    // The sign is tested before the cast, since -1 would otherwise become 4294967295; a negative
    // id falls to the logic session. The result is null while the chosen session has not been set.
    return msgid >= 0 && proto::routes_to_battle(static_cast<uint32_t>(msgid)) ? mCurBattleServer : mLogicServer;
}

void Servers::SendMsg(int msgid) {
    NetSession* s = inst ? inst->WhichServer(msgid) : nullptr;
    if (!s) {
        Log::error("Net Error,On SendMsg msg id=", msgid, " (no session)");
        return;
    }
    s->Send_Msg(msgid);
}

// Logs and returns null when there is no instance or no session for the id, so the result needs a
// check before use.
NetSession* Servers::session_for(int msgid) {
    NetSession* s = inst ? inst->WhichServer(msgid) : nullptr;
    if (!s) Log::error("Net Error,On SendMsg msg id=", msgid, " (no session)");
    return s;
}

bool Servers::DiamondEconomy() { return Ctt::data_version() == 2; }

// Returns only once the session is allright. With kAttempts at 3, the first attempt and three
// retries make four; the failure is reported as the fourth starts, and from then on the loop just
// polls each frame without starting another. A caller that awaits this directly can therefore wait
// without end.
engine::Routine Servers::ConnectServer(NetSession* s) {
    co_await engine::next_frame();
    s->ConnectOne();
    int count = 1;
    double start = now(*this);
    for (;;) {
        if (s->mStat == NetStat::allright) co_return;
        // An attempt fails on any state but connecting, or by running longer than kAttemptLimit in
        // real time.
        const bool failed = s->mStat != NetStat::connecting || now(*this) - start > kAttemptLimit;
        if (failed && count <= kAttempts) {
            status("网络连接失败,重连中");
            s->Close();
            co_await engine::next_frame();
            s->ConnectOne();
            ++count;
            start = now(*this);
            if (count > kAttempts) {
                status("服务器连接失败");
                if (hooks.unreachable) hooks.unreachable();
                Log::info("服务器连接失败");
                continue;
            }
            // The start time was taken before this wait, so the wait counts towards kAttemptLimit,
            // and a connection made meanwhile is noticed only afterwards.
            co_await engine::wait_real_seconds(kRetryWait);
        }
        co_await engine::next_frame();
    }
}

engine::Routine Servers::ConnectServersAndLogin(bool IsTestServer) {
    status("服务器连接中...");

    // Polls once per frame until both port and host are known. After a redirect both are already
    // set, so the loop is skipped and the new address is kept.
    while (LogicServerPort == 0 || Host.empty()) {
        channel* bridge = channel::inst;
        LogicServerPort = bridge ? bridge->getServerPort() : 0;
        Log::info("connect servers");
        if (bridge) Host = channel::channelId == 2 ? bridge->getServerHost() : bridge->cur_config.serversHost;
        co_await engine::next_frame();
    }

    NetSession* logic = add_session();
    mLogicServer = logic;
    // With no current battle session, battle-routed messages are logged as having no session, and
    // the next make_current has nothing to close.
    mCurBattleServer = nullptr;
    logic->SetEndPoint(Host, LogicServerPort);
    Log::info("logic server ", Host, ":", LogicServerPort);
    co_await ConnectServer(logic);

    if (!IsTestServer) {
        bool answered = false;
        bool redirected = false;
        // Sending before the handler is registered loses nothing: frames are dispatched by
        // update() on this same thread, and the routine does not suspend in between.
        logic->Send_Msg(version_check_req{channel::channelId, channel::GameVersion});
        // The handler refers to this routine's locals: it ends with the wait (or with the routine).
        NetSession::Listener version = NetSession::Listen<version_check_res>(
            [this, logic, &answered, &redirected](NetSession*, const version_check_res& res) {
            answered = true;
            // A host of at most one character means no move, even with a nonzero flag.
            if (res.flag != 0 && utf8_length(res.host) > 1) {
                Host = res.host;
                LogicServerPort = res.port;
                Log::info("version check: moved to ", Host, ":", LogicServerPort);
                logic->Close();
                redirected = true;
                // Passing true skips the version check in the new run, so a redirect is followed
                // only once.
                start_routine(ConnectServersAndLogin(true));
            } else {
                Log::info("version check passed");
            }
        });
        co_await engine::wait_until([&answered] { return answered; });
        version.reset();
        if (redirected) co_return;
    }

    channel::gameEnvi = IsTestServer ? 2 : 1;

    bool listed = false;
    logic->Send_Msg(171);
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
    co_await engine::wait_until([&listed] { return listed; });
    listing.reset();
    Log::info("battle servers: ", mBattleServers->size());

    // Installed only now: a logic session lost during the steps above does not start ReConnect.
    logic->mOnNetErrorCB = [this](NetSession* ns) { OnNetError(ns); };

    for (size_t i = 0; i < mBattleServers->size(); ++i) {
        auto& entry = (*mBattleServers)[i];
        entry.ns = add_session();
        entry.ns->idx = static_cast<uint32_t>(i);
        entry.ns->SetEndPoint(entry.host, static_cast<int>(entry.port));
    }

    if (!mBattleServers->empty()) {
        co_await SetBattleServer(mBattleServers->front().ns);
    } else {
        // With an empty list the logic session stands in, so battle-routed messages still have
        // somewhere to go.
        mCurBattleServer = logic;
    }
    Log::info("battle session ", mCurBattleServer->mHost, ":", mCurBattleServer->mPort, " ready");

    UILogin* login = game_object()->get_or_add_component<UILogin>();
    login->LoginRequest();
    status(LocalLanguage::L("登陆中") + "...");

    co_await engine::wait_until([] { return UILogin::LoginCmpt; });

    status("登陆成功");
    status_done();
    if (hooks.logged_in) hooks.logged_in();
    // Stays registered after this routine ends, which is fine because it captures nothing. The
    // record is taken by value so that it can be moved on into the routine.
    NetSession::On<Protocal::battle_restore_req::res>([](NetSession*, Protocal::battle_restore_req::res res) {
        if (GameMain::inst) GameMain::inst->start_routine(GameMain::inst->OnAutoRestoreReq(std::move(res)));
    });
}

// Clearing the callback keeps the retired session from reconnecting itself, and resetting its
// state leaves it idle. Passing the session that is already current closes nothing.
void Servers::make_current(NetSession* ns) {
    if (NetSession* old = mCurBattleServer; old && old != ns) {
        old->Close();
        old->ResetStat();
        old->mOnNetErrorCB = nullptr;
    }
    mCurBattleServer = ns;
}

engine::Routine Servers::SetBattleServer(NetSession* ns) {
    if (ns == mCurBattleServer) co_return;
    make_current(ns);
    co_await ConnectServer(ns);
    mCurBattleServer->mOnNetErrorCB = [this](NetSession* s) { OnNetError(s); };
}

// The callback runs in every outcome: unknown id, server already current, connected, or not
// reached within kSwitchWait.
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
        start_routine([](Servers* self, NetSession* s) -> engine::Routine {
            // The session and owner come in as parameters because those are copied into the
            // coroutine's frame; captures would live in the temporary lambda, gone once this
            // statement ends.
            co_await self->ConnectServer(s);
            // Another switch may have happened during the connect, and a session no longer current
            // must not get the reconnect callback.
            if (self->mCurBattleServer == s) s->mOnNetErrorCB = [self](NetSession* e) { self->OnNetError(e); };
        }(this, target));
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

// Gives 0 when the current session is not in the list, as when the logic session stands in.
uint32_t Servers::GetCurBattleServerId() const {
    const battle_info* entry = entry_of(mCurBattleServer);
    return entry ? entry->id : 0;
}

const Servers::battle_info* Servers::entry_of(const NetSession* ns) const {
    if (!mBattleServers || !ns) return nullptr;
    for (const battle_info& entry : *mBattleServers)
        if (entry.ns == ns) return &entry;
    return nullptr;
}

// Asks every listed server for its player count. The current one is asked over its open
// connection, the others are connected first, and the first answer showing room wins. The waiter
// stays stored until such an answer comes or another call replaces it.
void Servers::AutoReSelectBattleServer(void_cb_t cb) {
    auto_re_select_bs_waiter = std::move(cb);
    NetSession::On<battle_players_count>([](NetSession* ns, const battle_players_count& res) {
        if (inst) inst->OnPlayerCount(ns, res.count);
    });
    if (!mBattleServers) return;
    for (const battle_info& entry : *mBattleServers) {
        if (!entry.ns) continue;
        if (entry.ns == mCurBattleServer)
            entry.ns->Send_Msg(83);
        else
            start_routine(QueryPlayers(entry.ns));
    }
}

engine::Routine Servers::QueryPlayers(NetSession* ns) {
    // Closing and resetting first makes the query start from a fresh connection. It stays open
    // after the request, and OnPlayerCount closes it if the server is not chosen.
    ns->Close();
    ns->ResetStat();
    ns->ConnectOne();
    const double until = now(*this) + kAttemptLimit;
    auto settled = engine::wait_until([this, ns, until] { return ns->mStat != NetStat::connecting || now(*this) > until; });
    co_await settled;
    if (ns->mStat == NetStat::allright) ns->Send_Msg(83);
    else Log::error("player count: battle server ", ns->mHost, ":", ns->mPort, " not reached");
}

void Servers::OnPlayerCount(NetSession* ns, uint32_t count) {
    const battle_info* entry = entry_of(ns);
    if (!entry) return;
    // Signed 64-bit arithmetic lets a limit smaller than the margin go negative, which reads as no
    // room instead of wrapping to a huge number.
    const bool room = static_cast<int64_t>(count) < static_cast<int64_t>(entry->limit_players) - kPlayerMargin;
    Log::info("battle server ", entry->id, ": ", count, " players of ", entry->limit_players);
    if (room && auto_re_select_bs_waiter) {
        make_current(ns);
        ns->mOnNetErrorCB = [this](NetSession* s) { OnNetError(s); };
        // Moved out and cleared before the call, so the callback may start another selection
        // without its new waiter being wiped. Later answers then find no waiter and only close
        // their own session.
        void_cb_t cb = std::move(auto_re_select_bs_waiter);
        auto_re_select_bs_waiter = nullptr;
        cb();
        return;
    }
    if (ns != mCurBattleServer) {
        ns->Close();
        ns->ResetStat();
    }
}

void Servers::OnNetError(NetSession* ns) { start_routine(ReConnect(ns)); }

// The session clears its error callback before calling it, so failed attempts in here do not start
// a second ReConnect; the last line arms it again for the next loss.
engine::Routine Servers::ReConnect(NetSession* ns) {
    co_await ConnectServer(ns);
    if (!IsBattleServer(ns)) {
        // No battle scene exists yet, so a lost logic session always clears the player data first.
        if (GameMain::inst) GameMain::inst->CleanData();
        if (UILogin::inst) UILogin::inst->LoginRequest();
        status_done();
    }
    ns->mOnNetErrorCB = [this](NetSession* s) { OnNetError(s); };
}
