// Rankings, the replay TV list, the master tournament's ranking, VIP, shop and score, the random
// arena and the co-op page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

// A ranking or replay-list player's hero.
struct rank_hero {
    uint32_t sid = 0;
    uint32_t lvl = 0;

    template <typename IO>
    void io(IO& io) {
        io(sid);
        io(lvl);
    }

    friend bool operator==(const rank_hero&, const rank_hero&) = default;
};

// 128: the versus ranking, unless the held version is current.
struct pvp_rank_req : proto::Request<pvp_rank_req> {
    static constexpr uint32_t id = 128;

    using hero = rank_hero;

    uint32_t version = 0;  // the version held; 0 asks for the full list

    template <typename IO>
    void io(IO& io) {
        io(version);
    }

    friend bool operator==(const pvp_rank_req&, const pvp_rank_req&) = default;

    struct player {
        uint32_t exp = 0;
        std::string nick;
        std::array<hero, 5> heros{};

        template <typename IO>
        void io(IO& io) {
            io(exp);
            io(nick);
            io(heros);
        }

        friend bool operator==(const player&, const player&) = default;
    };

    // 129. Stops on stat 1 only: the list is unchanged since `version`.
    struct res {
        static constexpr uint32_t id = 129;
        static constexpr uint32_t unchanged = 1;

        uint32_t stat = 0;
        uint32_t version = 0;  // the new version
        uint32_t pn = 0;
        std::vector<player> players;  // in rank order

        template <typename IO>
        void io(IO& io) {
            io(stat);
            if (stat == unchanged) return;
            io(version);
            proto::counted(io, pn, players, 12);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 132: the co-op ranking, unless the held version is current.
struct pve_rank_req : proto::Request<pve_rank_req> {
    static constexpr uint32_t id = 132;

    using hero = rank_hero;

    uint32_t version = 0;

    template <typename IO>
    void io(IO& io) {
        io(version);
    }

    friend bool operator==(const pve_rank_req&, const pve_rank_req&) = default;

    struct player {
        uint64_t pid = 0;
        uint32_t exp = 0;
        std::string nick;
        std::array<hero, 5> heros{};

        template <typename IO>
        void io(IO& io) {
            io(pid);
            io(exp);
            io(nick);
            io(heros);
        }

        friend bool operator==(const player&, const player&) = default;
    };

    // A pair of partners and their battle.
    struct team {
        player p1;
        player p2;
        uint32_t rounds = 0;
        uint32_t pve_points_add = 0;
        uint64_t video_pid = 0;  // whose replay shows the battle
        uint32_t video_fight_times = 0;

        template <typename IO>
        void io(IO& io) {
            io(p1);
            io(p2);
            io(rounds);
            io(pve_points_add);
            io(video_pid);
            io(video_fight_times);
        }

        friend bool operator==(const team&, const team&) = default;
    };

    // 133. Stops on stat 1 only: the list is unchanged.
    struct res {
        static constexpr uint32_t id = 133;
        static constexpr uint32_t unchanged = 1;

        uint32_t stat = 0;
        uint32_t version = 0;
        std::vector<team> teams;  // in rank order

        template <typename IO>
        void io(IO& io) {
            io(stat);
            if (stat == unchanged) return;
            io(version);
            io(teams);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 144: one page of the replay TV list.
struct on_plant_tv_req : proto::Request<on_plant_tv_req> {
    static constexpr uint32_t id = 144;

    using hero = rank_hero;

    uint32_t pageidx = 0;  // account level - 1, 0 to 20
    uint32_t version = 0;  // always 0 from this client

    template <typename IO>
    void io(IO& io) {
        io(pageidx);
        io(version);
    }

    friend bool operator==(const on_plant_tv_req&, const on_plant_tv_req&) = default;

    struct player {
        uint32_t exp = 0;
        std::string nick;
        std::array<hero, 5> heros{};

        template <typename IO>
        void io(IO& io) {
            io(exp);
            io(nick);
            io(heros);
        }

        friend bool operator==(const player&, const player&) = default;
    };

    // One recorded battle.
    struct team {
        player p1;
        player p2;
        uint64_t video_pid = 0;
        uint32_t video_fight_times = 0;
        uint64_t fight_time = 0;  // UTC seconds

        template <typename IO>
        void io(IO& io) {
            io(p1);
            io(p2);
            io(video_pid);
            io(video_fight_times);
            io(fight_time);
        }

        friend bool operator==(const team&, const team&) = default;
    };

    struct page {
        uint32_t version = 0;
        std::vector<team> teams;

        template <typename IO>
        void io(IO& io) {
            io(version);
            io(teams);
        }

        friend bool operator==(const page&, const page&) = default;
    };

    // 145. Every field is present whatever the code; the page shows nothing unless it is 0.
    struct res {
        static constexpr uint32_t id = 145;

        uint32_t error = 0;
        uint32_t pageidx = 0;
        page mpage;

        template <typename IO>
        void io(IO& io) {
            io(error);
            io(pageidx);
            io(mpage);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

namespace Protocal {

// 588: the master tournament's rankings of today and of the previous tournament. Answered by
// 588 (today's, `rank`) and 589 (the previous, `pre_rank`).
struct dashi_range : proto::Request<dashi_range> {
    static constexpr uint32_t id = 588;

    uint32_t ranklist_v = 0;      // version of today's ranking held
    uint32_t ranklist_pre_v = 0;  // version of the previous ranking held

    template <typename IO>
    void io(IO& io) {
        io(ranklist_v);
        io(ranklist_pre_v);
    }

    friend bool operator==(const dashi_range&, const dashi_range&) = default;

    struct rank_info {
        uint32_t records = 0;  // score
        uint32_t time_total = 0;
        uint32_t pvplv = 0;
        float crit = 0;
        std::string nick;
        uint64_t pid = 0;

        template <typename IO>
        void io(IO& io) {
            io(records);
            io(time_total);
            io(pvplv);
            io(crit);
            io(nick);
            io(pid);
        }

        friend bool operator==(const rank_info&, const rank_info&) = default;
    };

    // The layout of both answers.
    template <uint32_t Id>
    struct ranking {
        static constexpr uint32_t id = Id;

        // What read() against a held version returns.
        static constexpr int unchanged_list = 0;
        static constexpr int read_list = 1;
        static constexpr int empty_list = 2;

        uint32_t g_rank_version = 0;
        std::vector<rank_info> ranks;  // rank_size on the wire
        bool unchanged = false;        // not on the wire: the body is the version alone

        uint32_t rank_size() const { return static_cast<uint32_t>(ranks.size()); }

        template <typename IO>
        void io(IO& io) {
            io(g_rank_version);
            if (unchanged) return;
            io(ranks);
        }

        // The page's read: a version equal to `held_version` ends the body (0). Otherwise the
        // entries are read, and only once they all arrived do the record and `held_version`
        // take the new version (2 for an empty list, 1 else). A body that ends early throws
        // and leaves both as they were.
        int read(ByteStream& s, uint32_t& held_version) {
            proto::Reader r(s);
            uint32_t version = 0;
            r(version);
            if (version == held_version) {
                g_rank_version = version;
                ranks.clear();
                unchanged = true;
                return unchanged_list;
            }
            std::vector<rank_info> entries;
            r(entries);
            g_rank_version = version;
            ranks = std::move(entries);
            unchanged = false;
            held_version = version;
            return ranks.empty() ? empty_list : read_list;
        }

        friend bool operator==(const ranking&, const ranking&) = default;
    };

    using rank = ranking<588>;
    using pre_rank = ranking<589>;
};

// 596 (no body): buy the tournament VIP, paid through the payment order 106. The answer 596 is
// read into the same record.
struct dashi_recharge : proto::Request<dashi_recharge> {
    static constexpr uint32_t id = 596;

    uint32_t error = 0;  // 0 paid, 1 VIP already, 2 no payment configuration

    template <typename IO>
    void io(IO& io) {
        io(error);
    }

    // The request itself is empty; the field is the answer's.
    void write(ByteStream&) override {}

    friend bool operator==(const dashi_recharge&, const dashi_recharge&) = default;
};

// 164, the answer to the bodiless 163 (a co-op try after an ad). No result code.
struct ad_dec_pve_res {
    static constexpr uint32_t id = 164;
    static constexpr uint32_t tries_full = 0xFFFFFFFEu;  // the tries are already full
    static constexpr uint32_t extra_used = 0xFFFFFFFFu;  // the extra tries are used up

    uint32_t maxcount = 0;  // tries a day
    uint32_t curtime = 0;   // co-op battles played today, or one of the two codes above

    template <typename IO>
    void io(IO& io) {
        io(maxcount);
        io(curtime);
    }

    friend bool operator==(const ad_dec_pve_res&, const ad_dec_pve_res&) = default;
};

}  // namespace Protocal

// 595: buy a shop hero with tournament coins.
struct dashigethero : proto::Request<dashigethero> {
    static constexpr uint32_t id = 595;

    uint32_t sid = 0;

    template <typename IO>
    void io(IO& io) {
        io(sid);
    }

    friend bool operator==(const dashigethero&, const dashigethero&) = default;

    struct res {
        static constexpr uint32_t id = 595;

        uint32_t error = 0;
        uint32_t heroid = 0;
        uint32_t addCount = 0;  // cards granted
        uint32_t coin = 0;      // tournament coins now

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(heroid);
            io(addCount);
            io(coin);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// The tournament score query: sent empty under 595 (the shop's id), answered on 93.
struct dashimyscore : proto::Request<dashimyscore> {
    static constexpr uint32_t id = 93;
    static constexpr uint32_t sent_as = 595;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const dashimyscore&, const dashimyscore&) = default;

    // No result code.
    struct res {
        static constexpr uint32_t id = 93;

        uint32_t records = 0;  // tournament coins

        template <typename IO>
        void io(IO& io) {
            io(records);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 177 (no body): the random arena's state.
struct get_rand_arena_datas_req : proto::Request<get_rand_arena_datas_req> {
    static constexpr uint32_t id = 177;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const get_rand_arena_datas_req&, const get_rand_arena_datas_req&) = default;

    // 178. No result code.
    struct res {
        static constexpr uint32_t id = 178;

        uint32_t wt = 0;                              // wins of the run; a run ends at 9
        std::array<uint32_t, 5> heros{};              // the team; 0 = place still empty
        std::array<uint32_t, 3> heros_for_rand{};     // the candidates
        uint32_t ad_times = 0;                        // candidate refreshes used
        uint32_t reset_cd_h = 0;                      // minutes until the arena resets
        uint32_t ra_rewards = 0;                      // bit i: win reward i claimed
        uint32_t fail = 0;                            // 1: the run was lost and may be revived

        template <typename IO>
        void io(IO& io) {
            io(wt);
            io(heros);
            io(heros_for_rand);
            io(ad_times);
            io(reset_cd_h);
            io(ra_rewards);
            io(fail);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 179: pick one of the three candidates.
struct rand_arena_select_hero_req : proto::Request<rand_arena_select_hero_req> {
    static constexpr uint32_t id = 179;

    uint32_t idx_selected = 0;  // 0 to 2

    template <typename IO>
    void io(IO& io) {
        io(idx_selected);
    }

    friend bool operator==(const rand_arena_select_hero_req&, const rand_arena_select_hero_req&) = default;

    // 180.
    struct res {
        static constexpr uint32_t id = 180;

        uint32_t err = 0;  // 1 no candidates, 2 the pick is over
        std::array<uint32_t, 3> heros_for_rand{};
        uint32_t ad_times = 0;
        std::array<uint32_t, 5> herosid{};

        template <typename IO>
        void io(IO& io) {
            io(err);
            if (err != 0) return;
            io(heros_for_rand);
            io(ad_times);
            io(herosid);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 181: claim a win reward. The record carries its id; the id is not written.
struct ra_recv_reward_req : proto::Request<ra_recv_reward_req> {
    static constexpr uint32_t msg_id = 181;

    uint32_t id = 181;
    uint32_t recv_index = 0;

    template <typename IO>
    void io(IO& io) {
        io(recv_index);
    }

    friend bool operator==(const ra_recv_reward_req&, const ra_recv_reward_req&) = default;

    // 182.
    struct res {
        static constexpr uint32_t id = 182;

        uint32_t error = 0;  // 1 not enough wins, 2 claimed already
        uint32_t rt = 0;     // 1 coins, 2 diamonds, 3 to 6 hero cards
        uint32_t rc = 0;
        uint32_t sid = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(rt);
            io(rc);
            io(sid);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 183 after a rewarded ad, 199 for diamonds (no body): revive the lost run.
struct ad_re_fight_req : proto::Request<ad_re_fight_req> {
    static constexpr uint32_t id = 183;
    static constexpr uint32_t diamond_id = 199;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const ad_re_fight_req&, const ad_re_fight_req&) = default;

    // 184. Every field is present whatever the code.
    struct res {
        static constexpr uint32_t id = 184;

        uint32_t err = 0;  // 1 not enough diamonds
        uint32_t diamond = 0;

        template <typename IO>
        void io(IO& io) {
            io(err);
            io(diamond);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 185 after a rewarded ad, 200 for diamonds (no body): new candidates.
struct ad_refresh_select_heros_req : proto::Request<ad_refresh_select_heros_req> {
    static constexpr uint32_t id = 185;
    static constexpr uint32_t diamond_id = 200;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const ad_refresh_select_heros_req&, const ad_refresh_select_heros_req&) = default;

    // 186.
    struct res {
        static constexpr uint32_t id = 186;

        uint32_t err = 0;  // 1 not enough diamonds
        std::array<uint32_t, 3> heros_for_rand{};
        uint32_t diamond = 0;

        template <typename IO>
        void io(IO& io) {
            io(err);
            if (err != 0) return;
            io(heros_for_rand);
            io(diamond);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 263, the answer to the bodiless 262: the co-op page. No result code.
struct ps_get_list {
    static constexpr uint32_t id = 263;

    uint32_t round = 0;      // the best round, which a sweep repeats
    uint32_t beans = 0;      // points a sweep gives
    uint32_t pve_times = 0;  // co-op battles today, of 3
    uint32_t ad_times = 0;   // ad tries left
    uint32_t mc_times = 0;   // month-card tries left

    template <typename IO>
    void io(IO& io) {
        io(round);
        io(beans);
        io(pve_times);
        io(ad_times);
        io(mc_times);
    }

    friend bool operator==(const ps_get_list&, const ps_get_list&) = default;
};

// 267, the answer to the bodiless 266 (a sweep after an ad). Every field is present whatever
// the code.
struct ps_get_rewards {
    static constexpr uint32_t id = 267;

    uint32_t error = 0;  // 1 goal unmet, 2 not enough battles
    uint32_t add_points = 0;
    uint32_t pointsAll = 0;

    template <typename IO>
    void io(IO& io) {
        io(error);
        io(add_points);
        io(pointsAll);
    }

    friend bool operator==(const ps_get_rewards&, const ps_get_rewards&) = default;
};

// Bodiless requests of the co-op page: an extra try after an ad (163, answered by
// Protocal::ad_dec_pve_res), the page's state (262, answered by ps_get_list) and the points claim
// (266, answered by ps_get_rewards).
struct ad_dec_pve_req : proto::Bodiless<163> {};
struct ps_get_list_req : proto::Bodiless<262> {};
struct ps_get_rewards_req : proto::Bodiless<266> {};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_rank_message(F&& f) {
    TD_MESSAGE(f, pvp_rank_req, to_server);
    TD_MESSAGE(f, pvp_rank_req::res, to_client);
    TD_MESSAGE(f, pve_rank_req, to_server);
    TD_MESSAGE(f, pve_rank_req::res, to_client);
    TD_MESSAGE(f, on_plant_tv_req, to_server);
    TD_MESSAGE(f, on_plant_tv_req::res, to_client);
    TD_MESSAGE(f, ad_dec_pve_req, to_server);
    TD_MESSAGE(f, Protocal::ad_dec_pve_res, to_client);
    TD_MESSAGE(f, get_rand_arena_datas_req, to_server);
    TD_MESSAGE(f, get_rand_arena_datas_req::res, to_client);
    TD_MESSAGE(f, rand_arena_select_hero_req, to_server);
    TD_MESSAGE(f, rand_arena_select_hero_req::res, to_client);
    TD_MESSAGE(f, ra_recv_reward_req, to_server);
    TD_MESSAGE(f, ra_recv_reward_req::res, to_client);
    TD_MESSAGE(f, ad_re_fight_req, to_server);
    TD_MESSAGE(f, ad_re_fight_req::res, to_client);
    TD_MESSAGE(f, ad_refresh_select_heros_req, to_server);
    TD_MESSAGE(f, ad_refresh_select_heros_req::res, to_client);
    TD_MESSAGE(f, ps_get_list_req, to_server);
    TD_MESSAGE(f, ps_get_list, to_client);
    TD_MESSAGE(f, ps_get_rewards_req, to_server);
    TD_MESSAGE(f, ps_get_rewards, to_client);
    TD_MESSAGE(f, Protocal::dashi_range, to_server);
    TD_MESSAGE(f, Protocal::dashi_range::rank, to_client);
    TD_MESSAGE(f, Protocal::dashi_range::pre_rank, to_client);
    TD_MESSAGE(f, dashigethero, to_server);
    TD_MESSAGE(f, dashigethero::res, to_client);
    TD_MESSAGE(f, dashimyscore, to_server);
    TD_MESSAGE(f, dashimyscore::res, to_client);
    TD_BODILESS(f, Protocal::dashi_recharge, to_server);
    TD_MESSAGE(f, Protocal::dashi_recharge, to_client);
}
