// Login, account creation and rename, and the small reports the client makes about itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

namespace Protocal {

inline constexpr uint32_t enter_war_max_num = 5;  // heroes per team
inline constexpr uint32_t enter_war_teams = 3;    // teams per player

// One owned hero.
struct hero_pd {
    uint32_t sid = 0;    // hero kind
    uint32_t lvl = 0;    // level
    uint32_t cards = 0;  // cards held

    template <typename IO>
    void io(IO& io) {
        io(sid);
        io(lvl);
        io(cards);
    }

    // A counted array of heroes.
    static std::vector<hero_pd> reads(ByteStream& s) { return proto::read<std::vector<hero_pd>>(s); }

    friend bool operator==(const hero_pd&, const hero_pd&) = default;
};

// One chest slot.
struct tbox {
    uint32_t sid = 0;       // chest kind, 0 = empty slot
    uint64_t opentime = 0;  // when the unlock timer started (UTC seconds), 0 = not started

    template <typename IO>
    void io(IO& io) {
        io(sid);
        io(opentime);
    }

    // A counted array of chest slots.
    static std::vector<tbox> reads(ByteStream& s) { return proto::read<std::vector<tbox>>(s); }

    friend bool operator==(const tbox&, const tbox&) = default;
};

struct login : proto::Request<login> {
    static constexpr uint32_t id = 20;

    uint32_t version = 36;  // protocol version (the bridge's server version), written before the fields
    std::string an;         // platform user id
    std::string token;      // platform login token
    uint32_t channelId = 0;
    std::string channelName;
    std::string ad_vid;
    std::string package = "GP";
    std::string ip;
    std::string deviceid;
    std::string site;

    template <typename IO>
    void io(IO& io) {
        io(version);
        io(an);
        io(token);
        io(channelId);
        io(channelName);
        io(ad_vid);
        io(package);
        io(ip);
        io(deviceid);
        io(site);
    }

    friend bool operator==(const login&, const login&) = default;

    struct res {
        static constexpr uint32_t id = 21;

        proto::Lead lead;
        uint32_t error = 0;  // 0 ok; 3 refused, a `refused` tail follows the code (read by the handler)
        uint64_t pid = 0;
        uint32_t exp = 0;
        uint32_t coin = 0;
        uint32_t diamond = 0;
        std::string nick;
        std::vector<hero_pd> heros;
        std::array<std::array<uint32_t, enter_war_max_num>, enter_war_teams> teams{};  // hero kinds, team by team
        uint32_t pve_points = 0;
        uint32_t fight_times = 0;
        uint32_t fight_win_times = 0;
        uint32_t fight_keep_win = 0;
        uint32_t exp_max = 0;
        uint32_t pvp_rounds_max = 0;
        std::vector<tbox> tboxs;
        proto::FlagArray recv_records;
        std::vector<uint32_t> emojis;
        uint32_t daysign_datas = 0;  // bits 0-7 days signed, bits 8-23 UTC day of the last sign-in
        uint32_t pve_day_times = 0;
        proto::Token token{};  // sent back in the battle restore request
        uint32_t typeAtl = 0;
        proto::FlagArray recv_records2;
        uint32_t is_vip = 0;
        uint32_t firstPay = 0;
        uint32_t mc_buy = 0;
        uint32_t mc_rewards_today = 0;
        uint32_t maxcount = 0;
        uint32_t serverid = 0;
        uint64_t logindays = 0;
        uint32_t pay_active_index = 0;
        uint64_t season_end_time = 0;
        uint32_t shop_xg_count = 0;
        uint64_t pay_active_first_time = 0;
        uint64_t pay_active_second_time = 0;
        uint32_t enable_gonggao = 0;
        std::string title;
        std::string content;
        uint32_t giftcode_open = 0;
        uint32_t pay_active_index2 = 0;
        uint64_t pay_active_first_time2 = 0;
        uint64_t pay_active_second_time2 = 0;
        uint32_t novice_guild = 0;
        uint32_t plantTeam_id = 0;
        uint32_t dashicoin = 0;

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(error);
            if (error != 0) return;
            io(pid);
            io(exp);
            io(coin);
            io(diamond);
            io(nick);
            io(heros);
            io(teams);
            io(pve_points);
            io(fight_times);
            io(fight_win_times);
            io(fight_keep_win);
            io(exp_max);
            io(pvp_rounds_max);
            io(tboxs);
            io(recv_records);
            io(emojis);
            io(daysign_datas);
            io(pve_day_times);
            io(token);
            io(typeAtl);
            io(recv_records2);
            io(is_vip);
            io(firstPay);
            io(mc_buy);
            io(mc_rewards_today);
            io(maxcount);
            io(serverid);
            io(logindays);
            io(pay_active_index);
            io(season_end_time);
            io(shop_xg_count);
            io(pay_active_first_time);
            io(pay_active_second_time);
            io(enable_gonggao);
            io(title);
            io(content);
            io(giftcode_open);
            io(pay_active_index2);
            io(pay_active_first_time2);
            io(pay_active_second_time2);
            io(novice_guild);
            io(plantTeam_id);
            io(dashicoin);
        }

        // One flag array (word count, then the words) into `flags`.
        static void readArray(ByteStream& s, proto::FlagArray& flags) { proto::read(s, flags); }

        friend bool operator==(const res&, const res&) = default;
    };

    // What follows `error` 3 in the answer; the login handler reads it after the record.
    struct refused {
        uint32_t code = 0;  // 1: `text` follows; 1001-1003 have fixed texts
        std::string title;
        std::string content;
        std::string text;

        template <typename IO>
        void io(IO& io) {
            io(code);
            io(title);
            io(content);
            if (code == 1) io(text);
        }

        friend bool operator==(const refused&, const refused&) = default;
    };
};

// Error code after a result; 0 tells the result pages not to show a chest.
struct res_err {
    static constexpr uint32_t id = 170;

    uint32_t error = 0;

    template <typename IO>
    void io(IO& io) {
        io(error);
    }

    friend bool operator==(const res_err&, const res_err&) = default;
};

// Declared with id 13; the client never sends it.
struct game_event : proto::Request<game_event> {
    static constexpr uint32_t id = 13;

    std::string name;

    game_event() = default;
    explicit game_event(std::string n) : name(std::move(n)) {}

    template <typename IO>
    void io(IO& io) {
        io(name);
    }

    friend bool operator==(const game_event&, const game_event&) = default;
};

}  // namespace Protocal

// 224, answered on 162.
struct create_account : proto::Request<create_account> {
    static constexpr uint32_t id = 224;

    std::string account;  // platform user id
    std::string nick;
    std::string ad_vid;
    std::string package = "GP";
    std::string ip;
    std::string deviceid;

    template <typename IO>
    void io(IO& io) {
        io(account);
        io(nick);
        io(ad_vid);
        io(package);
        io(ip);
        io(deviceid);
    }

    friend bool operator==(const create_account&, const create_account&) = default;

    struct res {
        static constexpr uint32_t id = 162;

        uint32_t error = 0;  // 0 created, 1 name too long, 2 name taken

        template <typename IO>
        void io(IO& io) {
            io(error);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// Rename, 168/169.
struct account_rn : proto::Request<account_rn> {
    static constexpr uint32_t id = 168;

    std::string nick;

    template <typename IO>
    void io(IO& io) {
        io(nick);
    }

    friend bool operator==(const account_rn&, const account_rn&) = default;

    struct res {
        static constexpr uint32_t id = 169;

        uint32_t error = 0;  // 1 bad length, 2 unchanged, 3 taken, 4 not enough diamonds
        std::string nick;
        uint32_t cur_daimonds = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(nick);
            io(cur_daimonds);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// The newly chosen team, 339.
struct team_id : proto::Request<team_id> {
    static constexpr uint32_t msg_id = 339;

    uint32_t id = 0;  // team index 0 to 2

    template <typename IO>
    void io(IO& io) {
        io(id);
    }

    friend bool operator==(const team_id&, const team_id&) = default;
};

// The tutorial choice, 319: "yes" or "no".
struct xsyd_look_report : proto::Request<xsyd_look_report> {
    static constexpr uint32_t id = 319;

    std::string result;

    template <typename IO>
    void io(IO& io) {
        io(result);
    }

    friend bool operator==(const xsyd_look_report&, const xsyd_look_report&) = default;
};

// An ad started, 232.
struct ad_start_report : proto::Request<ad_start_report> {
    static constexpr uint32_t id = 232;

    std::string ad_type;

    template <typename IO>
    void io(IO& io) {
        io(ad_type);
    }

    friend bool operator==(const ad_start_report&, const ad_start_report&) = default;
};

// An ad ended, 225.
struct ad_report : proto::Request<ad_report> {
    static constexpr uint32_t id = 225;

    std::string ad_type;
    std::string ad_rewards;
    std::string ad_result;

    template <typename IO>
    void io(IO& io) {
        io(ad_type);
        io(ad_rewards);
        io(ad_result);
    }

    friend bool operator==(const ad_report&, const ad_report&) = default;
};

// End of a broken battle, 176.
struct fight_break_id : proto::Request<fight_break_id> {
    static constexpr uint32_t id = 176;

    uint32_t type = 0;

    template <typename IO>
    void io(IO& io) {
        io(type);
    }

    friend bool operator==(const fight_break_id&, const fight_break_id&) = default;
};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_login_message(F&& f) {
    TD_MESSAGE(f, Protocal::game_event, to_server);
    TD_MESSAGE(f, Protocal::login, to_server);
    TD_MESSAGE(f, Protocal::login::res, to_client);
    TD_MESSAGE(f, create_account, to_server);
    TD_MESSAGE(f, create_account::res, to_client);
    TD_MESSAGE(f, account_rn, to_server);
    TD_MESSAGE(f, account_rn::res, to_client);
    TD_MESSAGE(f, Protocal::res_err, to_client);
    TD_MESSAGE(f, fight_break_id, to_server);
    TD_MESSAGE(f, ad_report, to_server);
    TD_MESSAGE(f, ad_start_report, to_server);
    TD_MESSAGE(f, xsyd_look_report, to_server);
    TD_MESSAGE(f, team_id, to_server);
}
