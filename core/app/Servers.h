// The server manager: owns the logic session and one session per battle server, connects and logs in,
// routes every outgoing message id, reconnects a session after an error (restoring a live battle or
// logging in again), breaks the sessions a pause may have invalidated, switches the current battle
// server and, when the chosen one is full, looks for one with room.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/net/NetSession.h"
#include "engine/routine.h"
#include "engine/seam.h"
#include "engine/single_instance.h"

struct battle_players_count;

class Servers : public engine::SingleInstance<Servers> {
public:
    struct battle_info {
        std::string host;
        uint32_t port = 0;
        std::string name;
        uint32_t id = 0;
        uint32_t limit_players = 0;
        NetSession* ns = nullptr;
        double delay = 0;
        uint32_t players = 0;
        bool online = true;
    };
    using void_cb_t = std::function<void()>;

    // What the connect-and-login routine and the reconnect report to the layers above, and ask of them;
    // app/ registers it at start-up (the tips box, the login background, the replay recorder).
    class Pages {
    public:
        // A busy line ("服务器连接中...", ...), shown translated.
        virtual void status(std::string_view text) = 0;
        // The busy line goes.
        virtual void status_done() = 0;
        // Every attempt to reach a server failed.
        virtual void unreachable() = 0;
        // The first login of the connect-and-login routine completed.
        virtual void logged_in() = 0;
        // A battle scene is loaded.
        virtual bool battle_scene() = 0;
        // A recorded battle plays.
        virtual bool replay_playing() = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    static constexpr double kAttemptLimit = 12.0;  // seconds of real time before an attempt counts as failed
    static constexpr double kRetryWait = 5.0;
    static constexpr int kAttempts = 3;
    // Seconds of real time that a battle-server switch waits for its session before it calls back anyway.
    static constexpr double kSwitchWait = kAttemptLimit + kRetryWait;
    // A battle server takes new battles while its player count is below its limit minus this margin.
    static constexpr int kPlayerMargin = 20;
    // Back from the background after this many real seconds: a live battle's session is broken...
    static constexpr double kPauseBreak = 2.0;
    // ...and after this many, outside a live battle, both sessions.
    static constexpr double kPauseRelogin = 300.0;
    // The reselection tries each server it has to reconnect once, this long at most, then goes on...
    static constexpr double kSelectAttemptLimit = kAttemptLimit;
    // ...and, once every server was asked, waits this long at most for the answers; without a server
    // with room among them it gives up.
    static constexpr double kSelectAnswerWait = 5.0;

    // Seconds of real time the player waits for an answer he cannot leave (behind a busy box) before
    // the request is given up: the box closes, the broken-connection tip shows, and the session it went
    // to is broken and reconnected as after any break. `--answer-wait` sets it.
    static constexpr double kAnswerWait = 15.0;
    static double AnswerWait;
    // A live battle's session that has heard nothing for this many seconds of real time is taken as
    // broken and the battle restored. The stand-in's battle servers are never quiet for more than about
    // a second (ticks and position syncs come several times a second, with the pauses between rounds).
    static constexpr double kBattleSilence = 5.0;
    static double BattleSilence;
    // The broken-connection tip.
    static constexpr const char* kBrokenTip = "网络连接失败,重连中";

    static std::string Host;
    static int LogicServerPort;
    // Absent until the list arrives.
    static std::optional<std::vector<battle_info>> mBattleServers;
    static bool GameMainReConnet;

    NetSession* mLogicServer = nullptr;
    NetSession* mCurBattleServer = nullptr;
    double mPauseTime = 0;
    void_cb_t auto_re_select_bs_waiter;

    // Send on the session the routing rule picks; nothing (logged) when that session does not exist.
    // By record: the id comes from the record (`Id`, one of its ids, where a record goes out under
    // several), and a record that declares a diamond_id goes out under it in the diamond-priced economy
    // (`Ctt.data_version` 2) unless `Id` names another of its ids.
    template <proto::HasId T, uint32_t Id = proto::send_id_of<T>>
    static void SendMsg(const T& msg) {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        const int msgid = static_cast<int>(economy<T, Id>());
        if (NetSession* s = session_for(msgid)) s->send_record(msgid, msg);
    }
    // A header-only frame under record T's id: a request whose record has no body to send.
    template <proto::HasId T, uint32_t Id = proto::send_id_of<T>>
    static void SendMsg() {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        SendMsg(static_cast<int>(economy<T, Id>()));
    }
    // A header-only frame of a message without a record class.
    static void SendMsg(int msgid);
    // True in the diamond-priced economy (`Ctt.data_version` 2).
    static bool DiamondEconomy();

    NetSession* WhichServer(int msgid) const;
    bool IsBattleServer(const NetSession* ns) const { return ns != nullptr && ns == mCurBattleServer; }
    NetSession* logicServer() const { return mLogicServer; }
    NetSession* getCurrentBattleServer() const { return mCurBattleServer; }

    // Connects s with retries; ends only once s is allright.
    engine::Routine ConnectServer(NetSession* s);
    engine::Routine ConnectServersAndLogin(bool IsTestServer);
    // Makes ns the current battle session and connects it.
    engine::Routine SetBattleServer(NetSession* ns);
    // Makes the list's first server of that id current (nothing for an id not in the list) and calls cb
    // exactly once: at once when there is nothing to switch, else once the session is connected or, for a
    // server that cannot be reached, after kSwitchWait seconds of real time (the connect goes on).
    engine::Routine SetBattleServer(uint32_t id, void_cb_t cb);

    // The battle server that holds a room: the top 16 bits of its number.
    static uint32_t RoomNumber2ServerId(uint32_t room_num) { return room_num >> 16; }
    // The id of the list entry of the current battle session; 0 with an empty list or none matching.
    uint32_t GetCurBattleServerId() const;
    // Asks every battle server of the list, in order, for its player count (the others than the current
    // one are reconnected first, one bounded attempt each). The first answer below the server's limit
    // minus kPlayerMargin makes that session current and calls w once; every other answering session is
    // closed. When no server has room kSelectAnswerWait seconds after the last one was asked, w is
    // dropped and none_free called once instead. A new call replaces a pending one (and its walk).
    void AutoReSelectBattleServer(void_cb_t w, void_cb_t none_free = nullptr);
    // The player-count answer of one session (the handler of battle_players_count).
    void OnQueryBattlePlayersNumberRes(NetSession* ns, const battle_players_count& res);

    // The error callback armed on the sessions: reconnects.
    void OnNetError(NetSession* ns);
    // Reconnects ns; then restores a live battle on it, or logs in again when it is the logic session.
    engine::Routine ReConnect(NetSession* ns);
    // A live battle is on: a battle scene is loaded, ns is the current battle session and no replay plays.
    bool LiveBattle(const NetSession* ns) const;

    // The player now waits for the answer `Answer` to the request `Request`, sent on the session the
    // routing picks (before or after the send, in the same frame). The wait ends when a record of that
    // id is read whole, or by Forget. After AnswerWait seconds it is given up; a late answer of that id
    // on the same connection is logged and dropped. A new wait for the same answer replaces the old one.
    template <proto::HasId Request, proto::HasId Answer>
    static void Await(std::string_view what) {
        Await(static_cast<int>(proto::send_id_of<Request>), proto::id_of<Answer>, what);
    }
    static void Await(int request_id, uint32_t answer_id, std::string_view what);
    // The wait for that answer ends without it (the player can leave the wait himself now).
    static void Forget(uint32_t answer_id);
    // True while the player waits for that answer.
    static bool Awaiting(uint32_t answer_id);
    // Asks the battle server to restore the player's running battle (answered on 31), on `on` or, when
    // null, on the session the routing picks; the player waits for the answer.
    static void AskRestore(NetSession* on = nullptr);
    // The gate of every record read (NetSession::mAnswerGate): ends the wait it answers, or drops a late one.
    bool Admit(NetSession* ns, uint32_t msgid);

    // The app goes to the background (true) and comes back (false); the platform's pause event.
    void OnApplicationPause(bool pause);
    // The app quits: every battle session of the list and the logic session are closed.
    void OnApplicationQuit();
    // Closes every session, drops the battle-server list and connects and logs in from the start.
    void ReLogin();

protected:
    void awake() override;
    void update() override;

private:
    NetSession* add_session();
    battle_info* entry_of(const NetSession* ns) const;
    void arm(NetSession* ns);
    // Closes a session that is no longer used: state none, no error callback, no routine connecting it.
    void retire(NetSession* ns);
    // Retires the current battle session (unless it is ns) and makes ns current.
    void make_current(NetSession* ns);
    // The routine that connects ns (a reconnect, a switch), so that retiring ns stops it.
    void track_connect(NetSession* ns, engine::RoutineHandle routine);
    // The reselection walk; one attempt of the walk.
    engine::Routine UpdateBattleServerInfo();
    engine::Routine TryConnect(NetSession* ns);
    // A request of the connect-and-login routine on the logic session, before its error callback is
    // armed: sent by ask, answered once the caller's handler sets *answered. A session that breaks
    // meanwhile, or no answer within kAttemptLimit, connects it again and asks again; after kAttempts
    // asks the final tips show and the routine waits on.
    engine::Routine AskLogic(NetSession* logic, std::function<void()> ask, const bool* answered);
    void GiveUpReselection();
    void save_prefs();
    // The session for a record's frame; logs and returns null when there is none yet.
    static NetSession* session_for(int msgid);

    // A request given up: its session is broken, the player told.
    void GiveUp(size_t wait);
    // A live battle's session that fell silent is broken.
    void WatchBattleSilence();

    struct Wait {
        NetSession* ns = nullptr;
        uint32_t answer = 0;
        std::string what;
        double until = 0;
    };
    std::vector<Wait> waits_;
    // Answers given up: (session, its connection attempt, answer id).
    struct GivenUp {
        const NetSession* ns = nullptr;
        uint64_t attempt = 0;
        uint32_t answer = 0;
    };
    std::vector<GivenUp> given_up_;
    // Sessions broken after a given-up wait: their reconnect closes the tip.
    std::vector<const NetSession*> told_;

    void_cb_t auto_re_select_bs_none_free;
    engine::RoutineHandle walk_;
    // The sessions the walk asked that have not answered yet.
    std::vector<const NetSession*> unanswered_;
    std::vector<std::pair<const NetSession*, engine::RoutineHandle>> connecting_;
    template <typename T, uint32_t Id>
    static uint32_t economy() {
        if constexpr (proto::HasDiamondId<T>) {
            if (Id == proto::send_id_of<T> && DiamondEconomy()) return T::diamond_id;
        }
        return Id;
    }
};
