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

template <typename F>
void for_each_servers_message(F&& f) {
    TD_MESSAGE(f, version_check_req, to_server);
    TD_MESSAGE(f, version_check_res, to_client);
    f(proto::tag<proto::Empty>{}, 171, "battle_server_list_req", proto::Dir::to_server);
    TD_MESSAGE(f, battle_server_list_res, to_client);
    f(proto::tag<proto::Empty>{}, 83, "battle_players_query", proto::Dir::to_server);
    TD_MESSAGE(f, battle_players_count, to_client);
    f(proto::tag<proto::Empty>{}, 10, "keep_alive", proto::Dir::to_server);
    // Bodiless reports without an answer.
    f(proto::tag<proto::Empty>{}, 189, "ad_watched", proto::Dir::to_server);
    f(proto::tag<proto::Empty>{}, 245, "bind_account", proto::Dir::to_server);
    f(proto::tag<proto::Empty>{}, 250, "pve_room_created", proto::Dir::to_server);
    f(proto::tag<proto::Empty>{}, 338, "first_tutorial_done", proto::Dir::to_server);
}
