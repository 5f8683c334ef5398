// Battle entry, restore and result: fight data, entry, restore, result, chest won, leaving,
// cancelling a match, the settlement ad bonus and the master tournament's time and record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/Record.h"

namespace Protocal {

inline constexpr uint32_t battle_enter_cancel_id = 61;  // cancel matching; no body, answered by 62

// The player's fight data, issued by the logic server and handed to the battle server unchanged.
struct fight_enter_datas {
    struct hero_s {
        uint32_t sid = 0;
        uint32_t lvl = 0;

        template <typename IO>
        void io(IO& io) {
            io(sid);
            io(lvl);
        }

        friend bool operator==(const hero_s&, const hero_s&) = default;
    };

    proto::Lead lead;
    uint32_t type = 0;  // 0 versus, 1 co-op, 2 random arena, 3 master tournament
    uint32_t is_ad = 0;
    uint32_t fight_times = 0;
    uint32_t fight_win_times = 0;
    uint32_t fight_keep_win = 0;
    uint32_t exp = 0;
    uint32_t coin = 0;
    uint32_t diamond = 0;
    float global_crit = 0.0f;
    uint32_t pve_points = 0;
    std::array<hero_s, enter_war_max_num> heros{};
    std::string nick;
    uint32_t fight_all_times = 0;
    uint32_t ra_wt = 0;  // random-arena wins; on the wire only for type 2
    proto::Token token{};

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(type);
        io(is_ad);
        io(fight_times);
        io(fight_win_times);
        io(fight_keep_win);
        io(exp);
        io(coin);
        io(diamond);
        io(global_crit);
        io(pve_points);
        io(heros);
        io(nick);
        io(fight_all_times);
        if (type == 2) io(ra_wt);
        io(token);
    }

    friend bool operator==(const fight_enter_datas&, const fight_enter_datas&) = default;
};

// The result of one battle.
struct fight_result_save_datas {
    using hero_s = fight_enter_datas::hero_s;

    proto::Lead lead;
    uint32_t type = 0;
    uint32_t fight_times = 0;
    uint32_t fight_win_times = 0;
    uint32_t fight_keep_win = 0;
    uint32_t cur_exp = 0;
    uint32_t cur_coin = 0;
    uint32_t cur_diamond = 0;
    uint32_t pve_points = 0;
    uint32_t rounds = 0;
    uint64_t pid = 0;
    std::string nick;
    std::array<hero_s, enter_war_max_num> heros{};
    uint64_t o_pid = 0;
    uint32_t o_exp = 0;
    std::string o_nick;
    std::array<hero_s, enter_war_max_num> o_heros{};
    uint32_t pve_points_add = 0;
    uint32_t used_rank = 0;
    uint32_t battle_duration_time = 0;
    uint32_t fight_times_all = 0;  // numbers the replay file of this battle
    uint32_t ra_bwin = 0;          // random arena won; on the wire only for type 2
    proto::Token token{};

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(type);
        io(fight_times);
        io(fight_win_times);
        io(fight_keep_win);
        io(cur_exp);
        io(cur_coin);
        io(cur_diamond);
        io(pve_points);
        io(rounds);
        io(pid);
        io(nick);
        io(heros);
        io(o_pid);
        io(o_exp);
        io(o_nick);
        io(o_heros);
        io(pve_points_add);
        io(used_rank);
        io(battle_duration_time);
        io(fight_times_all);
        if (type == 2) io(ra_bwin);
        io(token);
    }

    friend bool operator==(const fight_result_save_datas&, const fight_result_save_datas&) = default;
};

// 48, on the logic session.
struct fight_enter_data_req : proto::Request<fight_enter_data_req> {
    static constexpr uint32_t id = 48;

    proto::Lead lead;
    uint32_t is_ad = 0;
    uint32_t type = 0;  // mode
    uint32_t team = 0;  // current team index

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(is_ad);
        io(type);
        io(team);
    }

    friend bool operator==(const fight_enter_data_req&, const fight_enter_data_req&) = default;

    struct res {
        static constexpr uint32_t id = 49;

        proto::Lead lead;
        uint32_t error = 0;
        fight_enter_datas data;

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(error);
            if (error != 0) return;
            io(data);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 22, the battle entry.
struct battle_enter_req : proto::Request<battle_enter_req> {
    static constexpr uint32_t id = 22;

    uint64_t pid = 0;
    uint32_t type = 0;      // 0 quick match, 1 create a room, 2 join a room, 3 master tournament
    uint32_t room_num = 0;  // on the wire only for type 2
    fight_enter_datas datas;
    uint32_t cur_locallanguage = 0;

    template <typename IO>
    void io(IO& io) {
        io(pid);
        io(type);
        if (type == 2) io(room_num);
        io(datas);
        io(cur_locallanguage);
    }

    // Takes the fight data as answered; versus and co-op entries never carry the ad flag.
    void set_datas(const fight_enter_datas& d) {
        datas = d;
        if (datas.type < 2) datas.is_ad = 0;
    }

    friend bool operator==(const battle_enter_req&, const battle_enter_req&) = default;

    struct res {
        static constexpr uint32_t id = 23;

        proto::Lead lead;
        uint32_t result = 0;    // 0 starts, 3 running battle (restore), 5 room created, 8 server full
        uint32_t room_num = 0;  // only for result 5
        uint32_t sp = 0;
        uint32_t pvpexp = 0;
        uint32_t o_pvpexp = 0;
        uint32_t o_puid = 0;
        std::string o_nick;
        std::array<fight_enter_datas::hero_s, enter_war_max_num> o_heros{};
        uint32_t rand_hero_spneed = 0;
        uint64_t pid = 0;

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(result);
            if (result == 5) io(room_num);
            if (result != 0) return;
            io(sp);
            io(pvpexp);
            io(o_pvpexp);
            io(o_puid);
            io(o_nick);
            io(o_heros);
            io(rand_hero_spneed);
            io(pid);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 30, rejoin a running battle. The caller fills `pid` and `token` from the kept login answer.
struct battle_restore_req : proto::Request<battle_restore_req> {
    static constexpr uint32_t id = 30;

    proto::Lead lead{1};
    uint64_t pid = 0;
    proto::Token token{};

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(pid);
        io(token);
    }

    friend bool operator==(const battle_restore_req&, const battle_restore_req&) = default;

    struct res {
        static constexpr uint32_t id = 31;

        // A deck hero with its in-battle level.
        struct hero {
            uint32_t sid = 0;
            uint32_t blvl = 0;  // battle level
            uint32_t lvl = 0;   // card level

            template <typename IO>
            void io(IO& io) {
                io(sid);
                io(blvl);
                io(lvl);
            }

            friend bool operator==(const hero&, const hero&) = default;
        };

        // A hero on the board.
        struct hero_e {
            uint32_t eid = 0;
            uint32_t sid = 0;
            uint32_t stars = 0;
            uint32_t row = 0;
            uint32_t col = 0;

            template <typename IO>
            void io(IO& io) {
                io(eid);
                io(sid);
                io(stars);
                io(row);
                io(col);
            }

            friend bool operator==(const hero_e&, const hero_e&) = default;
        };

        struct monster {
            uint32_t sid = 0;
            uint32_t eid = 0;
            float dist = 0.0f;  // path distance
            uint32_t hp = 0;
            float mspeed = 0.0f;

            template <typename IO>
            void io(IO& io) {
                io(sid);
                io(eid);
                io(dist);
                io(hp);
                io(mspeed);
            }

            friend bool operator==(const monster&, const monster&) = default;
        };

        struct player {
            uint64_t pid = 0;
            uint32_t lifec = 0;
            uint32_t sp = 0;
            uint32_t exp = 0;
            std::vector<hero> heros;
            std::vector<hero_e> hero_entities;
            std::vector<monster> monsters;
            uint32_t rand_hero_need_sp = 0;
            std::string nick;

            template <typename IO>
            void io(IO& io) {
                io(pid);
                io(lifec);
                io(sp);
                io(exp);
                io(heros);
                io(hero_entities);
                io(monsters);
                io(rand_hero_need_sp);
                io(nick);
            }

            friend bool operator==(const player&, const player&) = default;
        };

        proto::Lead lead;
        uint32_t result = 0;  // 2 and above: the battle is still running and the rest follows
        uint32_t type = 0;
        player player1;  // the requesting player
        player player2;
        uint32_t warning_boss_sid = 0;
        uint32_t boss_cd = 0;
        std::array<uint32_t, enter_war_max_num> player1_hero_mcount{};
        std::array<uint32_t, enter_war_max_num> player2_hero_mcount{};

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(result);
            if (result < 2) return;
            io(type);
            io(player1);
            io(player2);
            io(warning_boss_sid);
            io(boss_cd);
            io(player1_hero_mcount);
            io(player2_hero_mcount);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 50, the battle's result.
struct battle_result_nt {
    static constexpr uint32_t id = 50;

    proto::Lead lead;
    fight_result_save_datas sd;
    uint32_t fail = 0;  // not for co-op: 0 won, 1 lost, other values neither
    uint32_t fail_exp = 0;
    uint32_t reward_exp_base = 0;
    uint32_t reward_exp_keep = 0;
    uint32_t reward_exp_ad = 0;
    uint32_t reward_coin_base = 0;
    uint32_t reward_coin_keep = 0;
    uint32_t reward_coin_ad = 0;
    uint32_t reward_diamond = 0;
    uint32_t reward_d_ad = 0;
    uint32_t o_fight_times = 0;
    uint32_t o_win_times = 0;

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(sd);
        if (sd.type != 1) {
            io(fail);
            if (fail == 1) {
                io(fail_exp);
            } else {
                io(reward_exp_base);
                io(reward_exp_keep);
                io(reward_exp_ad);
                io(reward_coin_base);
                io(reward_coin_keep);
                io(reward_coin_ad);
                io(reward_diamond);
                io(reward_d_ad);
            }
        }
        io(o_fight_times);
        io(o_win_times);
    }

    friend bool operator==(const battle_result_nt&, const battle_result_nt&) = default;
};

// 51, on the logic session; declared, never sent. Nothing precedes the data record.
struct fight_result_save : proto::Request<fight_result_save> {
    static constexpr uint32_t id = 51;

    fight_result_save_datas datas;

    template <typename IO>
    void io(IO& io) {
        io(datas);
    }

    friend bool operator==(const fight_result_save&, const fight_result_save&) = default;

    // 63, the chest won by the battle.
    struct res {
        static constexpr uint32_t id = 63;

        proto::Lead lead;
        uint32_t slot_index = 0;
        uint32_t sid = 0;  // chest kind

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(slot_index);
            io(sid);
        }

        friend bool operator==(const res&, const res&) = default;
    };

    // 165, co-op tries of the day.
    struct res_pve_day_times_chg {
        static constexpr uint32_t id = 165;

        uint32_t times = 0;
        uint32_t maxtimes = 0;

        template <typename IO>
        void io(IO& io) {
            io(times);
            io(maxtimes);
        }

        friend bool operator==(const res_pve_day_times_chg&, const res_pve_day_times_chg&) = default;
    };
};

// 52, leave the running battle; no body.
struct battle_exit_req : proto::Request<battle_exit_req> {
    static constexpr uint32_t id = 52;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const battle_exit_req&, const battle_exit_req&) = default;

    // 53; no handler takes it.
    struct response {
        static constexpr uint32_t id = 53;

        uint32_t error = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
        }

        friend bool operator==(const response&, const response&) = default;
    };
};

// 62, answer to cancelling a match.
struct battle_enter_cancel_response {
    static constexpr uint32_t id = 62;

    uint32_t stat = 0;  // 0 cancelled, 1 no longer in a room, 2 the battle has begun

    template <typename IO>
    void io(IO& io) {
        io(stat);
    }

    friend bool operator==(const battle_enter_cancel_response&, const battle_enter_cancel_response&) = default;
};

// 592, the master tournament's time; no body, answered on 592.
struct dashi_time : proto::Request<dashi_time> {
    static constexpr uint32_t id = 592;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const dashi_time&, const dashi_time&) = default;

    struct ret {
        static constexpr uint32_t id = 592;

        uint32_t status = 0;      // 0 open, 1 not yet open, 2 none today, 3 over
        uint32_t time_total = 0;  // seconds to the end (0) or to the opening (1)

        template <typename IO>
        void io(IO& io) {
            io(status);
            io(time_total);
        }

        friend bool operator==(const ret&, const ret&) = default;
    };
};

// 593, the master tournament's record: sent with no body, the answer on 593 fills the same class.
struct records_req : proto::Request<records_req> {
    static constexpr uint32_t id = 593;

    uint32_t score = 0;
    uint32_t time = 0;
    uint32_t has_enter = 0;     // entries used today
    uint32_t remain_enter = 0;  // entries allowed today
    uint32_t vipstatus = 0;
    uint32_t viptime = 0;

    template <typename IO>
    void io(IO& io) {
        io(score);
        io(time);
        io(has_enter);
        io(remain_enter);
        io(vipstatus);
        io(viptime);
    }

    // The request itself is empty; the fields are the answer's.
    void write(ByteStream&) override {}

    friend bool operator==(const records_req&, const records_req&) = default;
};

}  // namespace Protocal

// 223, the settlement-page ad bonus (the request has no body). No result code.
struct Over_ad {
    static constexpr uint32_t id = 223;

    uint32_t cur_coin = 0;
    uint32_t cur_exp = 0;

    template <typename IO>
    void io(IO& io) {
        io(cur_coin);
        io(cur_exp);
    }

    friend bool operator==(const Over_ad&, const Over_ad&) = default;
};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_battle_entry_message(F&& f) {
    using namespace Protocal;
    TD_MESSAGE(f, Protocal::battle_enter_req, to_server);
    TD_MESSAGE(f, Protocal::battle_enter_req::res, to_client);
    TD_MESSAGE(f, Protocal::battle_restore_req, to_server);
    TD_MESSAGE(f, Protocal::battle_restore_req::res, to_client);
    TD_MESSAGE(f, Protocal::fight_enter_data_req, to_server);
    TD_MESSAGE(f, Protocal::fight_enter_data_req::res, to_client);
    TD_MESSAGE(f, Protocal::battle_result_nt, to_client);
    TD_MESSAGE(f, Protocal::fight_result_save, to_server);
    TD_MESSAGE(f, Protocal::battle_exit_req, to_server);
    TD_MESSAGE(f, Protocal::battle_exit_req::response, to_client);
    f(proto::tag<proto::Empty>{}, Protocal::battle_enter_cancel_id, "Protocal.battle_enter_cancel_id", proto::Dir::to_server);
    TD_MESSAGE(f, Protocal::battle_enter_cancel_response, to_client);
    TD_MESSAGE(f, Protocal::fight_result_save::res, to_client);
    TD_MESSAGE(f, Protocal::fight_result_save::res_pve_day_times_chg, to_client);
    TD_BODILESS(f, Over_ad, to_server);
    TD_MESSAGE(f, Over_ad, to_client);
    TD_MESSAGE(f, Protocal::dashi_time, to_server);
    TD_MESSAGE(f, Protocal::dashi_time::ret, to_client);
    TD_BODILESS(f, Protocal::records_req, to_server);
    TD_MESSAGE(f, Protocal::records_req, to_client);
}
