// Tasks, achievements, daily sign-in, growth plan, mail, redeem codes, lucky wheel and trophy-road rewards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

// ---- Tasks ----

// 148, answered by 149.
struct tasklist_req : proto::Request<tasklist_req> {
    static constexpr uint32_t id = 148;

    uint32_t version = 0;  // task-list version held

    template <typename IO>
    void io(IO& io) {
        io(version);
    }

    struct res {
        static constexpr uint32_t id = 149;

        struct task {
            uint32_t sid = 0;  // TaskSD id
            uint32_t progress = 0;
            uint32_t count = 0;  // target
            uint32_t stat = 0;   // 0 under way, 1 done and claimable, 2 claimed

            template <typename IO>
            void io(IO& io) {
                io(sid);
                io(progress);
                io(count);
                io(stat);
            }

            friend bool operator==(const task&, const task&) = default;
        };

        uint32_t daily_reward_stat = 0;  // bits 1 coins, 2 keys, 4 cards: set while the gift is still to take today
        uint32_t error = 0;              // 1 no player data, 2 list unchanged since `version`
        uint32_t version = 0;
        std::vector<task> tasks{};

        template <typename IO>
        void io(IO& io) {
            io(daily_reward_stat);
            io(error);
            if (error != 0) return;
            io(version);
            io(tasks);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 150, answered by 151.
struct refresh_task_req : proto::Request<refresh_task_req> {
    static constexpr uint32_t id = 150;

    uint32_t sid = 0;  // task to replace

    template <typename IO>
    void io(IO& io) {
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 151;

        uint32_t error = 0;  // 1 no player data, 2 no task data, 3 task already done
        uint32_t pre_sid = 0;
        uint32_t new_sid = 0;
        uint32_t count = 0;  // target of the new task

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(pre_sid);
            io(new_sid);
            io(count);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 152, answered by 153.
struct recv_task_reward_req : proto::Request<recv_task_reward_req> {
    static constexpr uint32_t id = 152;

    uint32_t sid = 0;  // task whose reward is claimed

    template <typename IO>
    void io(IO& io) {
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 153;

        struct reward {
            uint32_t rt = 0;   // type
            uint32_t rc = 0;   // amount
            uint32_t sid = 0;  // hero kind for hero cards

            template <typename IO>
            void io(IO& io) {
                io(rt);
                io(rc);
                io(sid);
            }

            friend bool operator==(const reward&, const reward&) = default;
        };

        uint32_t error = 0;  // 1 no player data, 2 no task configuration, 3 not finished or claimed, 4 no task
        uint32_t sid = 0;
        std::vector<reward> rewards{};

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(sid);
            io(rewards);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 154, answered by 155.
struct recv_daily_reward_req : proto::Request<recv_daily_reward_req> {
    static constexpr uint32_t id = 154;

    uint32_t idx = 0;    // 0 coins, 1 diamonds, 2 hero cards
    uint32_t is_ad = 0;  // 1 the doubled claim after an ad

    template <typename IO>
    void io(IO& io) {
        io(idx);
        io(is_ad);
    }

    // Only code 1 (already claimed) ends the body; every other code carries the gift.
    struct res {
        static constexpr uint32_t id = 155;

        uint32_t error = 0;
        uint32_t idx = 0;
        uint32_t rc = 0;    // amount
        uint32_t rsid = 0;  // hero kind of the card chest

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error == 1) return;
            io(idx);
            io(rc);
            io(rsid);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 160, unrequested: the number on the task red point (0 hides it).
struct task_readpoints_nt {
    static constexpr uint32_t id = 160;

    uint32_t points = 0;

    template <typename IO>
    void io(IO& io) {
        io(points);
    }

    friend bool operator==(const task_readpoints_nt&, const task_readpoints_nt&) = default;
};

// ---- Achievements ----

// 187, no body, answered by 188.
struct get_achievement_datas : proto::Request<get_achievement_datas> {
    static constexpr uint32_t id = 187;

    template <typename IO>
    void io(IO&) {}

    struct res {
        static constexpr uint32_t id = 188;

        // One word per achievement in table order: bits 0-28 progress, bits 29-31 stages 1-3 claimed.
        std::vector<uint32_t> rewards_datas{};

        static constexpr uint32_t progress(uint32_t word) { return word & 0x1FFFFFFFu; }
        static constexpr bool stage_claimed(uint32_t word, uint32_t stage) {
            return stage >= 1 && stage <= 3 && ((word >> (28 + stage)) & 1u) != 0;
        }

        template <typename IO>
        void io(IO& io) {
            io(rewards_datas);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 190, answered by 191.
struct receve_achievement_rewards : proto::Request<receve_achievement_rewards> {
    static constexpr uint32_t id = 190;

    uint32_t typeIndex = 0;  // achievement type - 1
    uint32_t stage = 0;      // stage order - 1

    template <typename IO>
    void io(IO& io) {
        io(typeIndex);
        io(stage);
    }

    struct res {
        static constexpr uint32_t id = 191;

        uint32_t error = 0;  // 1 condition not met
        uint32_t rt = 0;     // 1 coins, 2 diamonds, others hero cards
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

// ---- Daily sign-in ----

// 158, answered by 159.
struct get_daysign_rewards : proto::Request<get_daysign_rewards> {
    static constexpr uint32_t id = 158;

    uint32_t progress = 0;  // the day being claimed

    template <typename IO>
    void io(IO& io) {
        io(progress);
    }

    struct res {
        static constexpr uint32_t id = 159;

        struct reward {
            uint32_t rt = 0;
            uint32_t rc = 0;
            uint32_t sid = 0;

            template <typename IO>
            void io(IO& io) {
                io(rt);
                io(rc);
                io(sid);
            }

            friend bool operator==(const reward&, const reward&) = default;
        };

        uint32_t error = 0;  // 1 already claimed, 2 already signed today, 3 everything claimed
        uint32_t progress = 0;
        std::vector<reward> rewards{};
        uint32_t daysign_datas = 0;  // bits 0-7 days signed, bits 8-23 UTC day of the last sign-in

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(progress);
            io(rewards);
            io(daysign_datas);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Growth plan ----

// 247, the answer to the bodiless 246.
struct get_data_list {
    static constexpr uint32_t id = 247;

    uint32_t error = 0;     // 1 the plan has expired
    uint64_t prosess = 0;   // bit n: reward of growth task n claimed
    uint32_t hero_lvl_count = 0;
    uint32_t mg_tbox_count = 0;
    uint32_t srh_tbox_count = 0;
    uint32_t hl_tbox_count = 0;
    uint32_t crit = 0;
    uint32_t pve_max_round = 0;
    uint32_t c_send_pve_count = 0;
    uint32_t ra_pvp_count = 0;
    uint32_t task_cmpt_count = 0;
    uint32_t had_hero_count = 0;
    uint32_t best_hero_count = 0;
    uint32_t gp_jf_count = 0;        // plan points
    uint64_t create_account_t = 0;   // account creation, UTC seconds
    uint32_t use_fl_hero = 0;
    uint32_t use_ym_hero = 0;

    template <typename IO>
    void io(IO& io) {
        io(error);
        if (error != 0) return;
        io(prosess);
        io(hero_lvl_count);
        io(mg_tbox_count);
        io(srh_tbox_count);
        io(hl_tbox_count);
        io(crit);
        io(pve_max_round);
        io(c_send_pve_count);
        io(ra_pvp_count);
        io(task_cmpt_count);
        io(had_hero_count);
        io(best_hero_count);
        io(gp_jf_count);
        io(create_account_t);
        io(use_fl_hero);
        io(use_ym_hero);
    }

    friend bool operator==(const get_data_list&, const get_data_list&) = default;
};

// 248, answered by 249.
struct Rec_rewards : proto::Request<Rec_rewards> {
    static constexpr uint32_t id = 248;

    uint32_t task_id = 0;  // growth task

    template <typename IO>
    void io(IO& io) {
        io(task_id);
    }

    struct res {
        static constexpr uint32_t id = 249;

        uint32_t error = 0;  // 1 condition not met, 2 already claimed, 3 no reward list
        uint32_t task_id = 0;
        std::vector<uint32_t> rt{};  // parallel with rc: one count, then rt[i], rc[i] pairs
        std::vector<uint32_t> rc{};
        uint32_t coin = 0;     // coins now
        uint32_t diamond = 0;  // diamonds now

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(task_id);
            proto::parallel(io, rt, rc);
            io(coin);
            io(diamond);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Mail ----

struct Mail_item {
    uint32_t type = 0;  // 0 empty, 1 coins, 2 diamonds, 5 master-tournament coins, others hero cards
    uint32_t count = 0;
    uint32_t hero_sid = 0;

    template <typename IO>
    void io(IO& io) {
        io(type);
        io(count);
        io(hero_sid);
    }

    friend bool operator==(const Mail_item&, const Mail_item&) = default;
};

struct pmail {
    uint64_t id = 0;
    uint32_t stat = 0;  // 0 unread; 2 or 3 items taken
    std::string title{};
    std::string content{};
    std::vector<Mail_item> items{};

    template <typename IO>
    void io(IO& io) {
        io(id);
        io(stat);
        io(title);
        io(content);
        io(items);
    }

    friend bool operator==(const pmail&, const pmail&) = default;
};

// 241 both ways; the request has no body.
struct mail_get_list : proto::Request<mail_get_list> {
    static constexpr uint32_t id = 241;

    template <typename IO>
    void io(IO&) {}

    struct res {
        static constexpr uint32_t id = 241;

        std::vector<pmail> mails{};  // no result code

        template <typename IO>
        void io(IO& io) {
            io(mails);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 242, no body and no answer: deletes every mail.
struct mail_clear_all : proto::Request<mail_clear_all> {
    static constexpr uint32_t id = 242;

    template <typename IO>
    void io(IO&) {}
};

// 243 both ways: takes a mail's items.
struct mail_rec : proto::Request<mail_rec> {
    static constexpr uint32_t id = 243;

    uint64_t mail_id = 0;

    template <typename IO>
    void io(IO& io) {
        io(mail_id);
    }

    struct res {
        static constexpr uint32_t id = 243;

        uint32_t error = 0;  // 1 no such mail, 2 already taken
        uint64_t mail_id = 0;
        std::vector<Mail_item> get_items{};

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(mail_id);
            io(get_items);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 244, no answer: marks a mail as read.
struct mail_read : proto::Request<mail_read> {
    static constexpr uint32_t id = 244;

    uint64_t mail_id = 0;
    uint32_t rewards = 0;  // 1 when the mail has items

    template <typename IO>
    void io(IO& io) {
        io(mail_id);
        io(rewards);
    }
};

// ---- Redeem codes ----

// 238, answered by 239.
struct rec_dhm : proto::Request<rec_dhm> {
    static constexpr uint32_t id = 238;

    std::string cdkey{};  // as typed

    template <typename IO>
    void io(IO& io) {
        io(cdkey);
    }

    struct res {
        static constexpr uint32_t id = 239;

        struct reward {
            uint32_t itemType = 0;  // 0 empty, 5 coins, 6 diamonds, others hero cards
            uint32_t itemCount = 0;
            uint32_t heroSid = 0;

            template <typename IO>
            void io(IO& io) {
                io(itemType);
                io(itemCount);
                io(heroSid);
            }

            friend bool operator==(const reward&, const reward&) = default;
        };

        uint32_t error = 0;  // 1 no such code, 2 expired, 3 used, 4 all uses taken, 5 group already redeemed
        std::vector<reward> rewards{};

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(rewards);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Activity windows and the lucky wheel ----

// An activity's time window: 282/283 (lucky wheel), 231 and 273 (paid activities).
struct get_activity_time {
    static constexpr uint32_t id = 231;
    static constexpr std::array<uint32_t, 3> alt_ids{273, 282, 283};

    uint32_t error = 0;       // non-zero: the activity is not open
    uint64_t start_time = 0;  // UTC seconds
    uint64_t end_time = 0;

    template <typename IO>
    void io(IO& io) {
        io(error);
        if (error != 0) return;
        io(start_time);
        io(end_time);
    }

    friend bool operator==(const get_activity_time&, const get_activity_time&) = default;
};

// 279, answered by 280.
struct get_rewards_fp : proto::Request<get_rewards_fp> {
    static constexpr uint32_t id = 279;

    uint32_t type = 0;  // 0 a draw after an ad, 1 a paid draw

    template <typename IO>
    void io(IO& io) {
        io(type);
    }

    struct res {
        static constexpr uint32_t msg_id = 280;

        uint32_t error = 0;      // 1 not enough diamonds, 2 wrong data type, 3 no draws left, 4 draw limit
        uint32_t id = 0;         // TurntableSD id of the prize
        uint32_t item_type = 0;  // 1 coins, 2 diamonds, 3-6 hero cards, 7 a new hero, 8 a chest
        uint32_t value = 0;      // amount, or hero kind for 3 to 7
        uint32_t c_coin = 0;
        uint32_t c_daimond = 0;
        uint32_t count = 0;   // ad draws used today
        uint32_t dcount = 0;  // draws used today

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(id);
            io(item_type);
            io(value);
            io(c_coin);
            io(c_daimond);
            io(count);
            io(dcount);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Trophy-road rewards ----

// 130, answered by 131.
struct pvp_lvl_reward_req : proto::Request<pvp_lvl_reward_req> {
    static constexpr uint32_t id = 130;

    uint32_t row = 0;    // 1 = first row
    uint32_t is_ad = 0;  // 0 the free row, 1 the VIP row

    template <typename IO>
    void io(IO& io) {
        io(row);
        io(is_ad);
    }

    struct res {
        static constexpr uint32_t id = 131;

        // 2 claimed, 3 no configuration, 4 not enough trophies, 5 no hero configuration,
        // 6 no such reward type, 7 VIP not active
        uint32_t error = 0;
        uint32_t row = 0;
        uint32_t rt = 0;  // 0 coins, 1 diamonds, 5 hero cards
        uint32_t rc = 0;
        uint32_t rtid = 0;  // hero kind
        uint32_t is_ad = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(row);
            io(rt);
            io(rc);
            io(rtid);
            io(is_ad);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 240 (no body), unrequested: new mail.
struct new_mail_nt : proto::Bodiless<240> {};
// Bodiless requests: the growth-plan state (246, answered by get_data_list), the lucky wheel's time (281,
// answered by get_activity_time on 282 or 283) and its ad count (284, answered by flower_ad_counts).
struct growthplan_state_req : proto::Bodiless<246> {};
struct flower_time_req : proto::Bodiless<281> {};
struct flower_ad_count_req : proto::Bodiless<284> {};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_progression_message(F&& f) {
    TD_MESSAGE(f, pvp_lvl_reward_req, to_server);
    TD_MESSAGE(f, pvp_lvl_reward_req::res, to_client);
    TD_MESSAGE(f, tasklist_req, to_server);
    TD_MESSAGE(f, tasklist_req::res, to_client);
    TD_MESSAGE(f, refresh_task_req, to_server);
    TD_MESSAGE(f, refresh_task_req::res, to_client);
    TD_MESSAGE(f, recv_task_reward_req, to_server);
    TD_MESSAGE(f, recv_task_reward_req::res, to_client);
    TD_MESSAGE(f, recv_daily_reward_req, to_server);
    TD_MESSAGE(f, recv_daily_reward_req::res, to_client);
    TD_MESSAGE(f, get_daysign_rewards, to_server);
    TD_MESSAGE(f, get_daysign_rewards::res, to_client);
    TD_MESSAGE(f, task_readpoints_nt, to_client);
    TD_MESSAGE(f, get_achievement_datas, to_server);
    TD_MESSAGE(f, get_achievement_datas::res, to_client);
    TD_MESSAGE(f, receve_achievement_rewards, to_server);
    TD_MESSAGE(f, receve_achievement_rewards::res, to_client);
    TD_MESSAGE(f, rec_dhm, to_server);
    TD_MESSAGE(f, rec_dhm::res, to_client);
    TD_MESSAGE(f, new_mail_nt, to_client);
    TD_MESSAGE(f, mail_get_list, to_server);
    TD_MESSAGE(f, mail_get_list::res, to_client);
    TD_MESSAGE(f, mail_clear_all, to_server);
    TD_MESSAGE(f, mail_rec, to_server);
    TD_MESSAGE(f, mail_rec::res, to_client);
    TD_MESSAGE(f, mail_read, to_server);
    TD_MESSAGE(f, growthplan_state_req, to_server);
    TD_MESSAGE(f, get_data_list, to_client);
    TD_MESSAGE(f, Rec_rewards, to_server);
    TD_MESSAGE(f, Rec_rewards::res, to_client);
    TD_MESSAGE(f, get_rewards_fp, to_server);
    TD_MESSAGE(f, get_rewards_fp::res, to_client);
    TD_MESSAGE(f, flower_time_req, to_server);
    TD_MESSAGE_AS(f, get_activity_time, 282, to_client);
    TD_MESSAGE_AS(f, get_activity_time, 283, to_client);
    TD_MESSAGE(f, flower_ad_count_req, to_server);
}
