// Bodies of the server manager (version check, battle-server list, player counts) and the bodiless reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

struct version_check_req {
    static constexpr uint32_t id = 236;

    uint32_t channelId = 1;
    uint32_t GameVersion = 24;

    template <typename IO>
    void io(IO& io) {
        io(channelId);
        io(GameVersion);
    }
};

// flag 0: the check is passed. Otherwise host and port may name another logic server.
struct version_check_res {
    static constexpr uint32_t id = 237;

    uint32_t flag = 0;
    std::string host;
    int32_t port = 0;

    template <typename IO>
    void io(IO& io) {
        io(flag);
        if (flag == 0) return;
        io(host);
        io(port);
    }
};

struct battle_server_list_res {
    static constexpr uint32_t id = 172;

    struct server {
        std::string host;
        uint32_t port = 0;
        std::string name;
        uint32_t id = 0;
        uint32_t limit_players = 0;

        template <typename IO>
        void io(IO& io) {
            io(host);
            io(port);
            io(name);
            io(id);
            io(limit_players);
        }
    };

    std::vector<server> servers;

    template <typename IO>
    void io(IO& io) {
        io(servers);
    }
};

struct battle_players_count {
    static constexpr uint32_t id = 84;

    uint32_t count = 0;

    template <typename IO>
    void io(IO& io) {
        io(count);
    }
};

// 171 (no body): the battle-server list; answered by battle_server_list_res.
struct battle_server_list_req : proto::Bodiless<171> {};
// 83 (no body), on each battle server's own session: its player count; answered by battle_players_count.
struct battle_players_query : proto::Bodiless<83> {};
// 10 (no body), on every session: the keep-alive, never dispatched.
struct keep_alive : proto::Bodiless<NetSession::kKeepAliveId> {};
// Bodiless reports without an answer: a rewarded ad was watched (189), bind the account (245), a co-op
// room was created (250), the first tutorial is finished (338).
struct ad_watched : proto::Bodiless<189> {};
struct bind_account : proto::Bodiless<245> {};
struct pve_room_created : proto::Bodiless<250> {};
struct first_tutorial_done : proto::Bodiless<338> {};

template <typename F>
void for_each_servers_message(F&& f) {
    TD_MESSAGE(f, version_check_req, to_server);
    TD_MESSAGE(f, version_check_res, to_client);
    TD_MESSAGE(f, battle_server_list_req, to_server);
    TD_MESSAGE(f, battle_server_list_res, to_client);
    TD_MESSAGE(f, battle_players_query, to_server);
    TD_MESSAGE(f, battle_players_count, to_client);
    TD_MESSAGE(f, keep_alive, to_server);
    TD_MESSAGE(f, ad_watched, to_server);
    TD_MESSAGE(f, bind_account, to_server);
    TD_MESSAGE(f, pve_room_created, to_server);
    TD_MESSAGE(f, first_tutorial_done, to_server);
}
