// Team changes, hero level-ups, chest unlock timers, chest opening and the hero-card chests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

namespace Protocal {

// 120: put a hero kind into a team in place of another.
struct set_enter_fight_hero_req : proto::Request<set_enter_fight_hero_req> {
    static constexpr uint32_t id = 120;

    uint32_t team = 0;
    uint32_t from_sid = 0;  // enters
    uint32_t to_sid = 0;    // is replaced

    template <typename IO>
    void io(IO& io) {
        io(team);
        io(from_sid);
        io(to_sid);
    }

    friend bool operator==(const set_enter_fight_hero_req&, const set_enter_fight_hero_req&) = default;

    // Every field is present whatever the code.
    struct res {
        static constexpr uint32_t id = 121;

        uint32_t error = 0;  // 1 bad team, 2 no free place, 3 already in the team, 4 not unlocked
        uint32_t team = 0;
        uint32_t add_sid = 0;
        uint32_t rmv_sid = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            io(team);
            io(add_sid);
            io(rmv_sid);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 122: level a hero up with cards and coins.
struct game_hero_lvlup_req : proto::Request<game_hero_lvlup_req> {
    static constexpr uint32_t id = 122;

    uint32_t h_sid = 0;

    template <typename IO>
    void io(IO& io) {
        io(h_sid);
    }

    friend bool operator==(const game_hero_lvlup_req&, const game_hero_lvlup_req&) = default;

    struct response {
        static constexpr uint32_t id = 123;

        uint32_t error = 0;  // 1 coins, 2 cards, 3 no such hero, 4 highest level
        uint32_t h_sid = 0;
        uint32_t lvl = 0;
        uint32_t cards = 0;
        uint32_t coins = 0;

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(h_sid);
            io(lvl);
            io(cards);
            io(coins);
        }

        friend bool operator==(const response&, const response&) = default;
    };
};

// 124: start a chest slot's unlock timer.
struct tbox_unlock_req : proto::Request<tbox_unlock_req> {
    static constexpr uint32_t id = 124;

    uint32_t boxidx = 0;

    template <typename IO>
    void io(IO& io) {
        io(boxidx);
    }

    friend bool operator==(const tbox_unlock_req&, const tbox_unlock_req&) = default;
};

// 125.
struct tbox_unlock_res {
    static constexpr uint32_t id = 125;

    proto::Lead lead;
    uint32_t error = 0;
    uint32_t boxidx = 0;
    uint64_t opent = 0;  // when the timer started, UTC seconds

    template <typename IO>
    void io(IO& io) {
        io(lead);
        io(error);
        if (error != 0) return;
        io(boxidx);
        io(opent);
    }

    friend bool operator==(const tbox_unlock_res&, const tbox_unlock_res&) = default;
};

// What opening a chest granted.
struct tbox_reward {
    struct hero {
        uint32_t sid = 0;
        uint32_t cards = 0;  // gained

        template <typename IO>
        void io(IO& io) {
            io(sid);
            io(cards);
        }

        friend bool operator==(const hero&, const hero&) = default;
    };

    std::vector<hero> heros;
    uint32_t coins = 0;  // gained
    uint32_t curCoins = 0;
    uint32_t diamond = 0;  // gained
    uint32_t curDiamond = 0;

    template <typename IO>
    void io(IO& io) {
        io(heros);
        io(coins);
        io(curCoins);
        io(diamond);
        io(curDiamond);
    }

    friend bool operator==(const tbox_reward&, const tbox_reward&) = default;
};

// 126: open a chest.
struct tbox_open_new_req : proto::Request<tbox_open_new_req> {
    static constexpr uint32_t id = 126;

    uint32_t from = 0;  // 1 lobby slot, 2 co-op points chest, 3 slot for diamonds, 6 bought by id
    uint32_t boxidx = 0;

    template <typename IO>
    void io(IO& io) {
        io(from);
        io(boxidx);
    }

    friend bool operator==(const tbox_open_new_req&, const tbox_open_new_req&) = default;

    struct res {
        static constexpr uint32_t id = 127;

        proto::Lead lead;
        uint32_t error = 0;
        tbox_reward rewards;
        uint32_t from = 0;
        uint32_t boxidx = 0;
        uint32_t consumeType = 0;
        uint32_t consumeCount = 0;
        uint32_t curCount = 0;  // what is left of the currency paid

        template <typename IO>
        void io(IO& io) {
            io(lead);
            io(error);
            if (error != 0) return;
            io(rewards);
            io(from);
            io(boxidx);
            io(consumeType);
            io(consumeCount);
            io(curCount);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

// 166 after an ad, 196 for diamonds; both answered on 167.
struct ad_dec_opentime_req : proto::Request<ad_dec_opentime_req> {
    static constexpr uint32_t id = 166;
    static constexpr uint32_t diamond_id = 196;  // sent under this id in the diamond-priced economy

    uint32_t boxidx = 0;

    template <typename IO>
    void io(IO& io) {
        io(boxidx);
    }

    friend bool operator==(const ad_dec_opentime_req&, const ad_dec_opentime_req&) = default;

    struct res {
        static constexpr uint32_t id = 167;

        uint32_t error = 0;     // 1 no chest in the slot, 2 not enough diamonds
        uint64_t unlock_t = 0;  // the timer's new start, UTC seconds
        uint32_t diamond = 0;   // diamonds now

        template <typename IO>
        void io(IO& io) {
            io(error);
            if (error != 0) return;
            io(unlock_t);
            io(diamond);
        }

        friend bool operator==(const res&, const res&) = default;
    };
};

}  // namespace Protocal

// 222: open a hero-card chest of the chest page (paid; answered on 221).
struct tbox_h_open : proto::Request<tbox_h_open> {
    static constexpr uint32_t id = 222;

    uint32_t boxid = 0;

    template <typename IO>
    void io(IO& io) {
        io(boxid);
    }

    friend bool operator==(const tbox_h_open&, const tbox_h_open&) = default;
};

// 221: the cards a hero-card chest granted. No result code.
struct tbox_h_result {
    static constexpr uint32_t id = 221;

    struct h_datas {
        uint32_t heroid = 0;
        uint32_t cardCount = 0;

        template <typename IO>
        void io(IO& io) {
            io(heroid);
            io(cardCount);
        }

        friend bool operator==(const h_datas&, const h_datas&) = default;
    };

    uint32_t boxid = 0;
    std::vector<h_datas> heros;

    template <typename IO>
    void io(IO& io) {
        io(boxid);
        io(heros);
    }

    void tread(ByteStream& s) { proto::read(s, *this); }

    friend bool operator==(const tbox_h_result&, const tbox_h_result&) = default;
};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_hero_message(F&& f) {
    using namespace Protocal;
    TD_MESSAGE(f, Protocal::set_enter_fight_hero_req, to_server);
    TD_MESSAGE(f, Protocal::set_enter_fight_hero_req::res, to_client);
    TD_MESSAGE(f, Protocal::game_hero_lvlup_req, to_server);
    TD_MESSAGE(f, Protocal::game_hero_lvlup_req::response, to_client);
    TD_MESSAGE(f, Protocal::tbox_unlock_req, to_server);
    TD_MESSAGE(f, Protocal::tbox_unlock_res, to_client);
    TD_MESSAGE(f, Protocal::tbox_open_new_req, to_server);
    TD_MESSAGE(f, Protocal::tbox_open_new_req::res, to_client);
    TD_MESSAGE(f, Protocal::ad_dec_opentime_req, to_server);
    TD_MESSAGE(f, Protocal::ad_dec_opentime_req::res, to_client);
    TD_MESSAGE(f, tbox_h_result, to_client);
    TD_MESSAGE(f, tbox_h_open, to_server);
}
