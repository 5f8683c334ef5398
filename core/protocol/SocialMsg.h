// World and guild chat, guilds and the marquee.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"
#include "engine/log.h"

// 173: one chat line (text, team share or room invitation). The server relays it to every
// reader of the channel, the sender included, as 174.
struct chatmsg : proto::Request<chatmsg> {
    static constexpr uint32_t id = 173;
    static constexpr uint32_t channel_world = 0;
    static constexpr uint32_t channel_guild = 11;

    static constexpr uint32_t line_text = 1;
    static constexpr uint32_t line_team_share = 2;
    static constexpr uint32_t line_versus_invite = 3;
    static constexpr uint32_t line_coop_invite = 4;
    static constexpr uint32_t line_admin = 5;

    static constexpr uint32_t team_heroes = 5;  // herocount of a share or an invitation

    struct hero {
        uint32_t hero_sid = 0;
        uint32_t hero_lvl = 0;

        template <typename IO>
        void io(IO& io) {
            io(hero_sid);
            io(hero_lvl);
        }

        friend bool operator==(const hero&, const hero&) = default;
    };

    uint32_t channel = 0;  // channel_*
    uint64_t pid = 0;      // the sender
    uint32_t type = 0;     // line_*
    std::string name;
    std::string crittext;   // types 2 to 4: the global crit bonus followed by "%"
    std::string talk_text;  // the text, or the invitation's words
    uint32_t exp = 0;
    uint32_t herocount = 0;    // 5 when heroes follow, 0 when not
    std::vector<hero> heros;   // exactly `herocount` pairs go out: padded with zero pairs or cut
    uint32_t roomNum = 0;      // invitations only
    uint32_t setlvl = 0;       // invitations: the lowest account level that may join

    template <typename IO>
    void io(IO& io) {
        io(channel);
        io(pid);
        io(type);
        io(name);
        io(crittext);
        io(talk_text);
        io(exp);
        io(herocount);
        proto::exactly(io, herocount, heros, 2);
        io(roomNum);
        io(setlvl);
    }

    friend bool operator==(const chatmsg&, const chatmsg&) = default;

    // 174: a line of any player, the own ones included.
    struct rec {
        static constexpr uint32_t id = 174;

        uint32_t channel = 0;
        uint64_t pid = 0;
        uint32_t type = 0;
        std::string name;
        std::string wintext;
        std::string talk_text;
        uint32_t exp = 0;
        uint32_t herocount = 0;
        std::vector<hero> heros;  // exactly `herocount` pairs
        uint32_t roomNum = 0;
        uint32_t setlvl = 0;

        template <typename IO>
        void io(IO& io) {
            io(channel);
            io(pid);
            io(type);
            io(name);
            io(wintext);
            io(talk_text);
            io(exp);
            io(herocount);
            proto::exactly(io, herocount, heros, 2);
            io(roomNum);
            io(setlvl);
        }

        friend bool operator==(const rec&, const rec&) = default;
    };
};

// 175, unrequested: a chat line was refused.
struct senderror {
    static constexpr uint32_t id = 175;

    uint32_t error = 0;  // 1 too fast, 2 muted, 3 fewer than 300 trophies
    uint64_t time = 0;   // codes 2 and 3: seconds until the mute ends

    template <typename IO>
    void io(IO& io) {
        io(error);
        if (error != 2 && error != 3) return;
        io(time);
    }

    friend bool operator==(const senderror&, const senderror&) = default;
};

// 288: found a guild.
struct create_guild_req : proto::Request<create_guild_req> {
    static constexpr uint32_t id = 288;

    std::string nick;  // guild name
    uint32_t iconid = 0;
    std::string desc;
    uint32_t type = 0;  // 0 anyone may join, 1 by approval
    uint32_t least_exp = 0;

    template <typename IO>
    void io(IO& io) {
        io(nick);
        io(iconid);
        io(desc);
        io(type);
        io(least_exp);
    }

    friend bool operator==(const create_guild_req&, const create_guild_req&) = default;

    // 289.
    struct res {
        static constexpr uint32_t id = 289;

        uint32_t error = 0;  // 1 in a guild already, 2 guild limit reached, 3 name taken, 4 diamonds
        std::string nick;
        uint32_t iconid = 0;
        uint32_t isOnline = 0;
        uint32_t diamonds = 0;  // diamonds now

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(nick);
            io(iconid);
            io(isOnline);
            io(diamonds);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 294, the answer to the bodiless 293: the guild's applications.
struct get_applylist_res {
    static constexpr uint32_t id = 294;

    uint32_t error = 0;  // 1 no right, 2 the guild was dissolved
    uint32_t len = 0;
    std::vector<std::string> p_nick;
    std::vector<uint32_t> p_crit;  // global crit bonus
    std::vector<uint32_t> p_exp;
    std::vector<uint64_t> p_pids;

    template <typename IO>
    void io(IO& io) {
        io(error);
        if (error != 0) return;
        proto::parallel_counted(io, len, p_nick, p_crit, p_exp, p_pids);
    }

    friend bool operator==(const get_applylist_res&, const get_applylist_res&) = default;
};

// 295: answer an application, or clear them all.
struct apply_result : proto::Request<apply_result> {
    static constexpr uint32_t id = 295;
    static constexpr uint32_t clear_all = 3;

    uint32_t type = 0;  // 1 and 2 answer the application of `pid`, 3 clears all
    uint64_t pid = 0;   // not sent with type 3

    template <typename IO>
    void io(IO& io) {
        io(type);
        if (type == clear_all) return;
        io(pid);
    }

    friend bool operator==(const apply_result&, const apply_result&) = default;

    // 296. Every field is present whatever the code.
    struct res {
        static constexpr uint32_t id = 296;

        uint32_t error = 0;  // 1 no right, 2 no such guild, 7 added already, 8 joined elsewhere, 9 full

        template <typename IO>
        void io(IO& io) {
            io(error);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 297: a guild's page.
struct guild_normal_data : proto::Request<guild_normal_data> {
    static constexpr uint32_t id = 297;

    uint32_t guild_index = 0;  // 1 the own guild (gid 0), 2 the guild `gid`
    uint64_t gid = 0;

    template <typename IO>
    void io(IO& io) {
        io(guild_index);
        io(gid);
    }

    friend bool operator==(const guild_normal_data&, const guild_normal_data&) = default;

    // 298.
    struct res {
        static constexpr uint32_t id = 298;

        uint32_t error = 0;  // 1 not in a guild, 2 no such guild, 3 removed from the guild
        uint32_t g_id = 0;
        uint32_t guild_index = 0;
        uint32_t haveguild = 0;
        std::string nick;
        std::string desc;
        uint32_t iconid = 0;
        uint32_t president = 0;
        uint32_t need_exp = 0;
        uint32_t pcount = 0;
        std::vector<std::string> p_nick;  // the members
        std::vector<uint32_t> p_crit;
        std::vector<uint32_t> p_exp;
        std::vector<uint32_t> isonline;  // 1 online
        std::vector<uint64_t> pids;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(g_id);
            io(guild_index);
            io(haveguild);
            io(nick);
            io(desc);
            io(iconid);
            io(president);
            io(need_exp);
            io(pcount);
            proto::parallel(io, p_nick, p_crit, p_exp, isonline, pids);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 299 (no body): the player's guild.
struct login_guild : proto::Request<login_guild> {
    static constexpr uint32_t id = 299;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const login_guild&, const login_guild&) = default;

    // 300.
    struct res {
        static constexpr uint32_t id = 300;

        uint32_t error = 0;  // 1 not in a guild, 2 not found
        std::string nick;
        uint32_t iconid = 0;
        uint32_t isonline = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(nick);
            io(iconid);
            io(isonline);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 301: a new guild notice.
struct modify_guild_notice : proto::Request<modify_guild_notice> {
    static constexpr uint32_t id = 301;

    std::string content;

    template <typename IO>
    void io(IO& io) {
        io(content);
    }

    friend bool operator==(const modify_guild_notice&, const modify_guild_notice&) = default;

    // 302. Every field is present whatever the code.
    struct res {
        static constexpr uint32_t id = 302;

        uint32_t error = 0;  // 1 empty text
        std::string cont;    // the notice now

        template <typename IO>
        void io(IO& io) {
            io(error);
            io(cont);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 303: the guild's settings.
struct mgr_req : proto::Request<mgr_req> {
    static constexpr uint32_t id = 303;

    uint32_t icon_id = 0;
    std::string desc;
    uint32_t type = 0;  // 0 anyone may join, 1 by approval
    uint32_t least_exp = 0;

    template <typename IO>
    void io(IO& io) {
        io(icon_id);
        io(desc);
        io(type);
        io(least_exp);
    }

    friend bool operator==(const mgr_req&, const mgr_req&) = default;

    // 304.
    struct res {
        static constexpr uint32_t id = 304;

        uint32_t error = 0;  // 1 not in a guild, 2 no right, 3 no such guild
        uint32_t c_iconid = 0;
        std::string desc;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(c_iconid);
            io(desc);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 308, the answer to the bodiless 307: guilds to join. No result code.
struct rand_get_guilds {
    static constexpr uint32_t id = 308;

    uint32_t len = 0;
    std::vector<uint64_t> gids;
    std::vector<uint32_t> iconids;
    std::vector<std::string> nick;
    std::vector<uint32_t> pcount;

    template <typename IO>
    void io(IO& io) {
        proto::parallel_counted(io, len, gids, iconids, nick, pcount);
    }

    friend bool operator==(const rand_get_guilds&, const rand_get_guilds&) = default;
};

// 309: apply to a guild.
struct apply_guild : proto::Request<apply_guild> {
    static constexpr uint32_t id = 309;

    uint64_t gid = 0;

    template <typename IO>
    void io(IO& io) {
        io(gid);
    }

    friend bool operator==(const apply_guild&, const apply_guild&) = default;

    // 310.
    struct res {
        static constexpr uint32_t id = 310;

        uint32_t error = 0;  // 1 dissolved, 2 full, 3 in a guild already, 4 list full, 5 applied, 6 exp
        uint32_t type = 0;   // 1 the application was sent, 0 joined at once

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(type);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 313: search guilds by name.
struct seek_guild : proto::Request<seek_guild> {
    static constexpr uint32_t id = 313;

    std::string content;

    template <typename IO>
    void io(IO& io) {
        io(content);
    }

    friend bool operator==(const seek_guild&, const seek_guild&) = default;

    // 314. Every field is present whatever the code.
    struct get_guilds {
        static constexpr uint32_t id = 314;

        uint32_t error = 0;
        uint32_t len = 0;
        std::vector<uint64_t> gids;
        std::vector<uint32_t> iconids;
        std::vector<std::string> nick;
        std::vector<uint32_t> pcount;

        template <typename IO>
        void io(IO& io) {
            io(error);
            proto::parallel_counted(io, len, gids, iconids, nick, pcount);
        }

        friend bool operator==(const get_guilds&, const get_guilds&) = default;
    };
};

// 315: remove a member.
struct kick_out : proto::Request<kick_out> {
    static constexpr uint32_t id = 315;

    uint64_t pid = 0;

    template <typename IO>
    void io(IO& io) {
        io(pid);
    }

    friend bool operator==(const kick_out&, const kick_out&) = default;

    // 316.
    struct res {
        static constexpr uint32_t id = 316;

        uint32_t error = 0;  // 0 removed, 1 not in a guild, 2 no right, 3 bad data, 4 gone, 5 yourself

        template <typename IO>
        void io(IO& io) {
            io(error);
            if constexpr (IO::reading) engine::Log::info("kick_out.res error=", error);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 220, unrequested: a marquee event (where a player got a hero).
struct rec_horseracelamp {
    static constexpr uint32_t id = 220;

    uint32_t type = 0;  // 1 chest `boxid`, 2 first pack, 3 limited pack, 4 coin shop, 5 chest page, ...
    uint32_t sid = 0;   // hero kind
    std::string pname;
    uint32_t boxid = 0;

    template <typename IO>
    void io(IO& io) {
        io(type);
        io(sid);
        io(pname);
        io(boxid);
    }

    friend bool operator==(const rec_horseracelamp&, const rec_horseracelamp&) = default;
};

// Bodiless requests: the guild's applications (293, answered by get_applylist_res) and random guilds
// (307, answered by rand_get_guilds).
struct get_applylist_req : proto::Bodiless<293> {};
struct rand_get_guilds_req : proto::Bodiless<307> {};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_social_message(F&& f) {
    TD_MESSAGE(f, chatmsg, to_server);
    TD_MESSAGE(f, chatmsg::rec, to_client);
    TD_MESSAGE(f, senderror, to_client);
    TD_MESSAGE(f, rec_horseracelamp, to_client);
    TD_MESSAGE(f, create_guild_req, to_server);
    TD_MESSAGE(f, create_guild_req::res, to_client);
    TD_MESSAGE(f, get_applylist_req, to_server);
    TD_MESSAGE(f, get_applylist_res, to_client);
    TD_MESSAGE(f, apply_result, to_server);
    TD_MESSAGE(f, apply_result::res, to_client);
    TD_MESSAGE(f, guild_normal_data, to_server);
    TD_MESSAGE(f, guild_normal_data::res, to_client);
    TD_MESSAGE(f, login_guild, to_server);
    TD_MESSAGE(f, login_guild::res, to_client);
    TD_MESSAGE(f, modify_guild_notice, to_server);
    TD_MESSAGE(f, modify_guild_notice::res, to_client);
    TD_MESSAGE(f, mgr_req, to_server);
    TD_MESSAGE(f, mgr_req::res, to_client);
    TD_MESSAGE(f, rand_get_guilds_req, to_server);
    TD_MESSAGE(f, rand_get_guilds, to_client);
    TD_MESSAGE(f, apply_guild, to_server);
    TD_MESSAGE(f, apply_guild::res, to_client);
    TD_MESSAGE(f, seek_guild, to_server);
    TD_MESSAGE(f, seek_guild::get_guilds, to_client);
    TD_MESSAGE(f, kick_out, to_server);
    TD_MESSAGE(f, kick_out::res, to_client);
}
