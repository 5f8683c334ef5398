// Shop list and offers, real-money purchases, paid activities, cumulative purchase and ad tasks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/Record.h"

// ---- Shop list and daily slots ----

// 134, answered by 135.
struct shoplist_req : proto::Request<shoplist_req> {
    static constexpr uint32_t id = 134;

    uint32_t version = 0;  // shop-list version held

    template <typename IO>
    void io(IO& io) {
        io(version);
    }

    struct res {
        static constexpr uint32_t id = 135;

        struct shopitem {
            uint32_t item_type = 0;
            uint32_t item_sid = 0;  // hero kind for hero cards
            uint32_t item_count = 0;
            uint32_t price = 0;
            uint32_t buy_count = 0;  // bought already

            template <typename IO>
            void io(IO& io) {
                io(item_type);
                io(item_sid);
                io(item_count);
                io(price);
                io(buy_count);
            }

            friend bool operator==(const shopitem&, const shopitem&) = default;
        };

        uint32_t remain_refresh_time = 0;  // seconds to the daily refresh; comes before the code
        uint32_t error = 0;                // non-zero: the slots are not updated
        uint32_t version = 0;
        std::vector<shopitem> slots{};
        uint32_t remain_ad_refres_time = 0;  // seconds until the ad refresh returns, 0 = now
        uint32_t sr_id_sale = 0;             // current limited offer (ShopRestrictSD)
        uint32_t sr_buy_today = 0;
        uint32_t sr_rt_cd = 0;  // seconds the limited offer still runs

        template <typename IO>
        void io(IO& io) {
            io(remain_refresh_time);
            io(error);
            if (error != 0) return;
            io(version);
            io(slots);
            io(remain_ad_refres_time);
            io(sr_id_sale);
            io(sr_buy_today);
            io(sr_rt_cd);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 136, answered by 137.
struct shop_buy_item : proto::Request<shop_buy_item> {
    static constexpr uint32_t id = 136;

    uint32_t version = 0;
    uint32_t slot = 0;

    template <typename IO>
    void io(IO& io) {
        io(version);
        io(slot);
    }

    struct res {
        static constexpr uint32_t id = 137;

        // 1 no player data, 2 list changed (ask again with 134), 3 invalid, 4 not enough coins,
        // 5 table error, 6 already bought
        uint32_t error = 0;
        uint32_t item_type = 0;  // 1 coins, 6 diamonds, others hero cards
        uint32_t item_sid = 0;
        uint32_t item_count = 0;
        uint32_t cur_coin = 0;
        uint32_t from_slot = 0;
        uint32_t buy_count = 0;
        uint32_t cur_damionds = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(item_type);
            io(item_sid);
            io(item_count);
            io(cur_coin);
            io(from_slot);
            io(buy_count);
            io(cur_damionds);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 140 after a rewarded ad, answered by 141.
struct shop_ad_refresh : proto::Request<shop_ad_refresh> {
    static constexpr uint32_t id = 140;
    static constexpr const char* fixed_hash = "ar";  // the text the server checks

    std::string hash = fixed_hash;

    template <typename IO>
    void io(IO& io) {
        io(hash);
    }

    // Every field whatever the code.
    struct res {
        static constexpr uint32_t id = 141;

        uint32_t error = 0;  // 3 not enough diamonds
        uint32_t diamonds = 0;
        uint32_t ad_fresh_remain_time = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            io(diamonds);
            io(ad_fresh_remain_time);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Emotes, free diamonds, coin and diamond packs ----

// 138, or 198 in the diamond-priced economy; answered by 139 either way.
struct shop_buy_emojis_req : proto::Request<shop_buy_emojis_req> {
    static constexpr uint32_t id = 138;
    static constexpr uint32_t diamond_id = 198;  // sent under this id in the diamond-priced economy

    uint32_t sid = 0;  // emote id

    template <typename IO>
    void io(IO& io) {
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 139;

        // 1 no player data, 2 already owned, 3 table problem, 4 not enough coins, 5 not enough diamonds
        uint32_t error = 0;
        uint32_t cur_coin = 0;
        uint32_t emoji_sid = 0;
        uint32_t cur_diamond = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(cur_coin);
            io(emoji_sid);
            io(cur_diamond);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 192, no body, after a rewarded ad; answered by 193.
struct shop_lg_getkey : proto::Request<shop_lg_getkey> {
    static constexpr uint32_t id = 192;

    template <typename IO>
    void io(IO&) {}

    struct res {
        static constexpr uint32_t id = 193;

        uint32_t error = 0;  // 1 no tries left today
        uint32_t add = 0;    // diamonds granted
        uint32_t remain_times = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(add);
            io(remain_times);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 194, no body; answered by 195.
struct shop_getkey_counts : proto::Request<shop_getkey_counts> {
    static constexpr uint32_t id = 194;

    template <typename IO>
    void io(IO&) {}

    struct res {
        static constexpr uint32_t id = 195;

        uint32_t remain_times = 0;  // no result code

        template <typename IO>
        void io(IO& io) {
            io(remain_times);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 205, answered by 206 once the platform has taken the payment.
struct on_shop_diamond : proto::Request<on_shop_diamond> {
    static constexpr uint32_t id = 205;

    uint32_t sid = 0;  // diamond pack

    template <typename IO>
    void io(IO& io) {
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 206;

        uint32_t error = 0;
        uint32_t add_diamond = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(add_diamond);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 207, answered by 208.
struct on_shop_coin : proto::Request<on_shop_coin> {
    static constexpr uint32_t id = 207;

    uint32_t sid = 0;  // coin pack

    template <typename IO>
    void io(IO& io) {
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 208;

        uint32_t error = 0;  // 1 not enough diamonds
        uint32_t add_coin = 0;
        uint32_t cur_diamond = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(add_coin);
            io(cur_diamond);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Offers bought once or daily ----

// 201, no body: the limited offer; answered by 202.
struct restricted_shops_buy : proto::Request<restricted_shops_buy> {
    static constexpr uint32_t id = 201;

    template <typename IO>
    void io(IO&) {}

    struct res {
        static constexpr uint32_t id = 202;

        uint32_t error = 0;  // 1 already bought
        uint32_t hero_id = 0;
        uint32_t hero_cards = 0;
        uint32_t coins = 0;  // currency granted with the offer
        uint32_t rt = 0;     // its currency: 1 coins, 2 diamonds

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(hero_id);
            io(hero_cards);
            io(coins);
            io(rt);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 203, no body: VIP; answered by 204.
struct vip_buy : proto::Request<vip_buy> {
    static constexpr uint32_t id = 203;

    template <typename IO>
    void io(IO&) {}

    struct res {
        static constexpr uint32_t id = 204;

        uint32_t error = 0;  // 0 bought, otherwise already VIP

        template <typename IO>
        void io(IO& io) {
            io(error);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 209, no body: the first-purchase pack; answered by 210.
struct on_first_pay : proto::Request<on_first_pay> {
    static constexpr uint32_t id = 209;

    template <typename IO>
    void io(IO&) {}

    // Only code 1 (already bought) ends the body.
    struct res {
        static constexpr uint32_t id = 210;

        uint32_t error = 0;
        uint32_t add_diamonds = 0;
        uint32_t add_sid = 0;  // hero kind
        uint32_t add_herocards = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error == 1) return;
            io(add_diamonds);
            io(add_sid);
            io(add_herocards);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 211, no body: the month card; answered by 212.
struct buy_mc : proto::Request<buy_mc> {
    static constexpr uint32_t id = 211;

    template <typename IO>
    void io(IO&) {}

    struct res {
        static constexpr uint32_t id = 212;

        uint32_t error = 0;  // 1 already bought
        uint32_t cur_times = 0;  // co-op battles played today
        uint32_t max_times = 0;  // and allowed, with the card's extra tries

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(cur_times);
            io(max_times);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 213, no body: the month card's daily diamonds; answered by 214.
struct rec_mc : proto::Request<rec_mc> {
    static constexpr uint32_t id = 213;

    template <typename IO>
    void io(IO&) {}

    struct res {
        static constexpr uint32_t id = 214;

        uint32_t error = 0;  // 1 no month card, 2 already claimed today
        uint32_t diamonds = 0;
        uint32_t days = 0;  // days used; 30 - days remain

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(diamonds);
            io(days);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- First purchase ----

// 252, answered by 253.
struct get_FPrewards : proto::Request<get_FPrewards> {
    static constexpr uint32_t id = 252;

    uint32_t index = 0;  // gift 1-6

    template <typename IO>
    void io(IO& io) {
        io(index);
    }

    struct res {
        static constexpr uint32_t id = 253;

        uint32_t error = 0;  // 1 already claimed, 2 condition not met, 3 not yet time
        uint32_t type = 0;
        uint32_t count = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(type);
            io(count);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Cumulative purchase ----

// 257 or 327, the answer to the bodiless 256 or 326; no result code.
struct get_list {
    static constexpr uint32_t id = 257;
    static constexpr std::array<uint32_t, 1> alt_ids{327};

    uint32_t pay_money_all = 0;  // hundredths of the currency unit
    uint32_t pd_rec = 0;         // bits 0-7 rows claimed, bit 8 + n milestone chest n

    template <typename IO>
    void io(IO& io) {
        io(pay_money_all);
        io(pd_rec);
    }

    friend bool operator==(const get_list&, const get_list&) = default;
};

// 258 or 328, answered by 259 or 329.
struct get_rewards : proto::Request<get_rewards> {
    static constexpr uint32_t id = 258;
    static constexpr std::array<uint32_t, 1> alt_ids{328};

    uint32_t index = 0;  // row claimed

    template <typename IO>
    void io(IO& io) {
        io(index);
    }

    struct res {
        static constexpr uint32_t id = 259;
        static constexpr std::array<uint32_t, 1> alt_ids{329};

        uint32_t error = 0;  // 1 no such data, 2 already claimed, 3 condition not met
        uint32_t rec = 0;
        uint32_t add_diamonds = 0;
        uint32_t add_coins = 0;
        uint32_t rt = 0;
        uint32_t rc = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(rec);
            io(add_diamonds);
            io(add_coins);
            io(rt);
            io(rc);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 324 (first page), answered by 325.
struct get_top_rewards2 : proto::Request<get_top_rewards2> {
    static constexpr uint32_t id = 324;

    uint32_t cur_idx = 0;  // milestone chest
    uint32_t sid = 0;      // hero kind chosen

    template <typename IO>
    void io(IO& io) {
        io(cur_idx);
        io(sid);
    }

    // Also the reading of 331.
    struct res {
        static constexpr uint32_t id = 325;
        static constexpr std::array<uint32_t, 1> alt_ids{331};

        // 1 not logged in, 2 claimed already, 3 no table row, 4 no table data, 5 goal unmet, 6 claimed
        uint32_t error = 0;
        uint32_t idx = 0;
        uint32_t h_sid = 0;
        uint32_t h_rc = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(idx);
            io(h_sid);
            io(h_rc);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 330 (newer page); its answer 331 is read with get_top_rewards2::res.
struct get_top_rewards3 : proto::Request<get_top_rewards3> {
    static constexpr uint32_t id = 330;

    uint32_t cur_idx = 0;
    uint32_t sid = 0;

    template <typename IO>
    void io(IO& io) {
        io(cur_idx);
        io(sid);
    }

    // Same layout as get_top_rewards2::res; nothing handles it under this name.
    using res = get_top_rewards2::res;
};

// ---- Paid activities ----

// 226 or 320, answered by 227 or 321 once paid.
struct pay_active_rewards_req : proto::Request<pay_active_rewards_req> {
    static constexpr uint32_t id = 226;
    static constexpr std::array<uint32_t, 1> alt_ids{320};

    uint32_t row = 0;   // offer index within its row
    uint32_t type = 0;  // 0 the left row, 1 the right row
    uint32_t sid = 0;   // PayactiveSD id

    template <typename IO>
    void io(IO& io) {
        io(row);
        io(type);
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 227;
        static constexpr std::array<uint32_t, 1> alt_ids{321};

        // 1 not logged in, 2 already claimed, 3 bought today, 4 activity ended, 6 no such reward
        uint32_t error = 0;
        uint32_t row = 0;
        uint32_t type = 0;
        uint32_t rt1 = 0;
        uint32_t rc1 = 0;
        uint32_t rt2 = 0;
        uint32_t rc2 = 0;
        uint32_t cur_coins = 0;
        uint32_t herosid = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(row);
            io(type);
            io(rt1);
            io(rc1);
            io(rt2);
            io(rc2);
            io(cur_coins);
            io(herosid);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 228 or 322, answered by 229 or 323.
struct get_top_rewards : proto::Request<get_top_rewards> {
    static constexpr uint32_t id = 228;
    static constexpr std::array<uint32_t, 1> alt_ids{322};

    uint32_t type = 0;  // which top chest
    uint32_t sid = 0;   // hero kind chosen

    template <typename IO>
    void io(IO& io) {
        io(type);
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 229;
        static constexpr std::array<uint32_t, 1> alt_ids{323};

        uint32_t error = 0;  // 1 not logged in, 2 claimed already, 3 goal unmet
        uint32_t type = 0;   // 0 the left row's chest, 1 the right row's
        uint32_t h_sid = 0;
        uint32_t h_rc = 0;
        uint32_t add_count = 0;  // diamonds granted
        uint32_t cur_diamonds = 0;
        uint32_t atleast_box_count = 0;  // chests of that row still to come

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(type);
            io(h_sid);
            io(h_rc);
            io(add_count);
            io(cur_diamonds);
            io(atleast_box_count);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 334 or 332, answered by 335 or 333.
struct get_zx_rewards : proto::Request<get_zx_rewards> {
    static constexpr uint32_t id = 334;
    static constexpr std::array<uint32_t, 1> alt_ids{332};

    uint32_t idx = 0;  // chest opened
    uint32_t sid = 0;  // hero kind chosen

    template <typename IO>
    void io(IO& io) {
        io(idx);
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 335;
        static constexpr std::array<uint32_t, 1> alt_ids{333};

        uint32_t error = 0;  // 1 already claimed, 2 goal unmet, 3 no hero data
        uint32_t sid = 0;
        uint32_t rc = 0;  // cards

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(sid);
            io(rc);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Ad tasks ----

// 269, the answer to the bodiless 268; no result code.
struct ad_task_datalist {
    static constexpr uint32_t id = 269;

    uint32_t rewards_index = 0;  // bits 1-4: milestone rewards claimed
    uint32_t ad_starts = 0;      // ads watched
    // Usage count per ad placement.
    uint32_t re_task = 0;
    uint32_t re_shop = 0;
    uint32_t pvp_exp_add = 0;
    uint32_t pvp_exp_notlose = 0;
    uint32_t double_rewards = 0;
    uint32_t tbox_jumptime = 0;
    uint32_t pve_moretimes = 0;
    uint32_t free_tbox = 0;
    uint32_t rapvp_re_hero = 0;
    uint32_t look_ad = 0;

    template <typename IO>
    void io(IO& io) {
        io(rewards_index);
        io(ad_starts);
        io(re_task);
        io(re_shop);
        io(pvp_exp_add);
        io(pvp_exp_notlose);
        io(double_rewards);
        io(tbox_jumptime);
        io(pve_moretimes);
        io(free_tbox);
        io(rapvp_re_hero);
        io(look_ad);
    }

    friend bool operator==(const ad_task_datalist&, const ad_task_datalist&) = default;
};

// 270, answered by 271.
struct ad_task_rec : proto::Request<ad_task_rec> {
    static constexpr uint32_t msg_id = 270;

    uint32_t id = 0;  // milestone claimed

    template <typename IO>
    void io(IO& io) {
        io(id);
    }

    struct res {
        static constexpr uint32_t msg_id = 271;

        uint32_t error = 0;  // 1 condition not met, 2 already claimed, 3 no data
        uint32_t id = 0;
        uint32_t cur_coin = 0;
        uint32_t cur_diamond = 0;
        std::vector<uint32_t> rt{};  // parallel with rc: one count, then rt[i], rc[i] pairs
        std::vector<uint32_t> rc{};

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(id);
            io(cur_coin);
            io(cur_diamond);
            proto::parallel(io, rt, rc);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// ---- Payment order ----

// 106, unrequested: an order for the platform's pay call.
struct payment {
    static constexpr uint32_t id = 106;

    std::string orderId{};
    // 1 diamond pack, 2 month card, 3 VIP, 4 limited offer, 5 first-purchase pack, 6 chest,
    // 7 and 8 paid-activity offers, 13 master-tournament VIP
    int32_t itemType = 0;
    int32_t itemSid = 0;
    std::string site{};
    std::string cpsign{};
    int32_t rate = 0;
    std::string zonename{};
    std::string notifyurl{};
    std::string pname{};

    template <typename IO>
    void io(IO& io) {
        io(orderId);
        io(itemType);
        io(itemSid);
        io(site);
        io(cpsign);
        io(rate);
        io(zonename);
        io(notifyurl);
        io(pname);
    }

    friend bool operator==(const payment&, const payment&) = default;
};

// 217 and 218: declared for an order request and its answer; never exchanged.
struct create_order : proto::Request<create_order> {
    static constexpr uint32_t id = 217;

    uint32_t channel = 0;
    uint32_t type = 0;
    uint32_t sid = 0;

    template <typename IO>
    void io(IO& io) {
        io(channel);
        io(type);
        io(sid);
    }

    struct res {
        static constexpr uint32_t id = 218;

        uint32_t type = 0;
        uint32_t sid = 0;

        template <typename IO>
        void io(IO& io) {
            io(type);
            io(sid);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// Bodiless requests of the shop and paid-activity pages.
struct pay_active_time_req : proto::Bodiless<230> {};         // paid-activity time; get_activity_time on 231
struct first_pay_state_req : proto::Bodiless<254> {};         // first-purchase state; FPget_data_list
struct cumulative_state_req : proto::Bodiless<256> {};        // cumulative-purchase state; get_list on 257
struct new_cumulative_state_req : proto::Bodiless<326> {};    // the same for the newer page; get_list on 327
struct ad_task_datalist_req : proto::Bodiless<268> {};        // ad-task state; ad_task_datalist
struct cumulative_time_req : proto::Bodiless<272> {};         // cumulative-purchase time; get_activity_time on 273
struct restricted_refresh_req : proto::Bodiless<277> {};      // limited-offer refresh; restricted_refresh_res
struct new_box_counts_req : proto::Bodiless<336> {};          // box counts of the newer paid-activity page
struct box_counts_req : proto::Bodiless<337> {};              // box counts of the first paid-activity page

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_shop_message(F&& f) {
    TD_MESSAGE(f, payment, to_client);
    TD_MESSAGE(f, shoplist_req, to_server);
    TD_MESSAGE(f, shoplist_req::res, to_client);
    TD_MESSAGE(f, shop_buy_item, to_server);
    TD_MESSAGE(f, shop_buy_item::res, to_client);
    TD_MESSAGE(f, shop_buy_emojis_req, to_server);
    TD_MESSAGE(f, shop_buy_emojis_req::res, to_client);
    TD_MESSAGE(f, shop_ad_refresh, to_server);
    TD_MESSAGE(f, shop_ad_refresh::res, to_client);
    TD_MESSAGE(f, shop_lg_getkey, to_server);
    TD_MESSAGE(f, shop_lg_getkey::res, to_client);
    TD_MESSAGE(f, shop_getkey_counts, to_server);
    TD_MESSAGE(f, shop_getkey_counts::res, to_client);
    TD_MESSAGE(f, restricted_shops_buy, to_server);
    TD_MESSAGE(f, restricted_shops_buy::res, to_client);
    TD_MESSAGE(f, vip_buy, to_server);
    TD_MESSAGE(f, vip_buy::res, to_client);
    TD_MESSAGE(f, on_shop_diamond, to_server);
    TD_MESSAGE(f, on_shop_diamond::res, to_client);
    TD_MESSAGE(f, on_shop_coin, to_server);
    TD_MESSAGE(f, on_shop_coin::res, to_client);
    TD_MESSAGE(f, on_first_pay, to_server);
    TD_MESSAGE(f, on_first_pay::res, to_client);
    TD_MESSAGE(f, buy_mc, to_server);
    TD_MESSAGE(f, buy_mc::res, to_client);
    TD_MESSAGE(f, rec_mc, to_server);
    TD_MESSAGE(f, rec_mc::res, to_client);
    TD_MESSAGE(f, pay_active_rewards_req, to_server);
    TD_MESSAGE(f, pay_active_rewards_req::res, to_client);
    TD_MESSAGE(f, get_top_rewards, to_server);
    TD_MESSAGE(f, get_top_rewards::res, to_client);
    TD_MESSAGE(f, pay_active_time_req, to_server);
    TD_MESSAGE_AS(f, get_activity_time, 231, to_client);
    TD_MESSAGE(f, get_FPrewards, to_server);
    TD_MESSAGE(f, get_FPrewards::res, to_client);
    TD_MESSAGE(f, first_pay_state_req, to_server);
    TD_MESSAGE(f, cumulative_state_req, to_server);
    TD_MESSAGE(f, new_cumulative_state_req, to_server);
    TD_MESSAGE(f, get_list, to_client);
    TD_MESSAGE(f, get_rewards, to_server);
    TD_MESSAGE(f, get_rewards::res, to_client);
    TD_MESSAGE(f, ad_task_datalist_req, to_server);
    TD_MESSAGE(f, ad_task_datalist, to_client);
    TD_MESSAGE(f, ad_task_rec, to_server);
    TD_MESSAGE(f, ad_task_rec::res, to_client);
    TD_MESSAGE(f, cumulative_time_req, to_server);
    TD_MESSAGE_AS(f, get_activity_time, 273, to_client);
    TD_MESSAGE(f, restricted_refresh_req, to_server);
    TD_MESSAGE(f, get_top_rewards2, to_server);
    TD_MESSAGE(f, get_top_rewards2::res, to_client);
    TD_MESSAGE(f, get_top_rewards3, to_server);
    TD_MESSAGE(f, get_zx_rewards, to_server);
    TD_MESSAGE(f, get_zx_rewards::res, to_client);
    TD_MESSAGE(f, new_box_counts_req, to_server);
    TD_MESSAGE(f, box_counts_req, to_server);
}
