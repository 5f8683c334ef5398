// The server manager: owns the logic session and one session per battle server, connects and logs in,
// and routes every outgoing message id.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/NetSession.h"
#include "engine/routine.h"
#include "engine/single_instance.h"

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

    // What the connect-and-login routine and the reconnect report, to the layers above; app/ connects them
    // at start-up (the tips box, the login background, the replay recorder). An unset one does nothing.
    struct Hooks {
        // A busy line ("服务器连接中...", ...), shown translated.
        std::function<void(std::string_view text)> status;
        // The busy line goes.
        std::function<void()> status_done;
        // Every attempt to reach a server failed.
        void_cb_t unreachable;
        // The first login of the connect-and-login routine completed.
        void_cb_t logged_in;
    };
    static Hooks hooks;

    static constexpr double kAttemptLimit = 12.0;  // seconds of real time before an attempt counts as failed
    static constexpr double kRetryWait = 5.0;
    static constexpr int kAttempts = 3;
    // Seconds of real time that a battle-server switch waits for its session before it calls back anyway.
    static constexpr double kSwitchWait = kAttemptLimit + kRetryWait;
    // A battle server takes new battles while its player count is below its limit minus this margin.
    static constexpr int kPlayerMargin = 20;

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
    // Asks every battle server for its player count (83; the others are reconnected first). The first
    // answer (84) below the server's limit minus kPlayerMargin makes that session current and calls cb
    // once; the other answering sessions are closed. Without such an answer cb is never called.
    void AutoReSelectBattleServer(void_cb_t cb);
    // The player count answer 84 of one session.
    void OnPlayerCount(NetSession* ns, uint32_t count);

    // The error callback armed on the sessions: reconnects.
    void OnNetError(NetSession* ns);
    engine::Routine ReConnect(NetSession* ns);

protected:
    void awake() override;

private:
    NetSession* add_session();
    const battle_info* entry_of(const NetSession* ns) const;
    // Closes the current battle session and makes ns current, its error callback armed.
    void make_current(NetSession* ns);
    engine::Routine QueryPlayers(NetSession* ns);
    // The session for a record's frame; logs and returns null when there is none yet.
    static NetSession* session_for(int msgid);
    template <typename T, uint32_t Id>
    static uint32_t economy() {
        if constexpr (proto::HasDiamondId<T>) {
            if (Id == proto::send_id_of<T> && DiamondEconomy()) return T::diamond_id;
        }
        return Id;
    }
};
