// The tables of the chest, task, achievement, sign-in, growth-plan, trophy-road, wheel, shop, purchase
// and ad pages. Reward lists are parallel arrays: rt[i] is the type of the i-th reward and rc[i] its count.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/data/dbtable.h"

// Chests; the id is the chest's static id.
struct TboxSD_Record : dbtable::record {
    int32_t openc = 1;  // 1 unlock timer, 2 seed chest, 3 shop chest, 6 master chest
    int32_t rtype = 0;  // not read by the client
    std::string name;
    int32_t dcount = 0;  // price of an openc 3 or 6 chest
    int32_t opent = 0;   // unlock time, seconds
    int32_t hct0 = 0, hct1 = 0, hct2 = 0;  // not read by the client
    int32_t hct3 = 0;                      // not 0: a grade-3 card is certain
    float hc_extral = 0;                   // not read by the client
    float hc_extral_client = 0;            // chance of a grade-3 card
    std::vector<float> hccs;               // card-count factors of the grades 0, 1, 2
    std::vector<int32_t> hcc;              // card multiplier per account level (index level - 1)
    std::vector<int32_t> coin;             // coins per account level (index level - 1)
    std::string model;
    float ddr = 0;  // key chance

    // The count shown for a card product: its floor, except that a product in (0, 1] shows 1.
    static int CardCount(float product);
    // The card count of grade k (0..2) at account level: CardCount(hccs[k] * hcc[level - 1]), the level
    // clamped to the hcc column; 0 for a grade without a factor or an empty column.
    int CardsOfGrade(int k, int level) const;
    // coin[level - 1] with the level clamped; 0 for an empty column.
    int CoinsAt(int level) const;

    template <typename V>
    void visit(V& v) {
        v("openc", openc);
        v("rtype", rtype);
        v("name", name);
        v("dcount", dcount);
        v("opent", opent);
        v("hct0", hct0);
        v("hct1", hct1);
        v("hct2", hct2);
        v("hct3", hct3);
        v("hc_extral", hc_extral);
        v("hc_extral_client", hc_extral_client);
        v("hccs", hccs);
        v("hcc", hcc);
        v("coin", coin);
        v("model", model);
        v("ddr", ddr);
    }
};
class TboxSD : public SDTable<TboxSD, TboxSD_Record> {
    TD_SDTABLE(TboxSD)
};

// Hero pools of the chests bought with money; rows with one boxid form one chest's pool.
struct tbox_h_Record : dbtable::record {
    std::string name;
    uint32_t boxid = 0;
    uint32_t hero_id = 0;
    uint32_t cards = 0;   // not read by the client
    int32_t priceId = 0;  // OrderSD id of the chest's price
    std::string model;

    template <typename V>
    void visit(V& v) {
        v("name", name);
        v("boxid", boxid);
        v("hero_id", hero_id);
        v("cards", cards);
        v("priceId", priceId);
        v("model", model);
    }
};
class tbox_h : public SDTable<tbox_h, tbox_h_Record> {
    TD_SDTABLE(tbox_h)
    const Record* find(int) const = delete;  // pools are reached by chest id
    // Every record of that chest, in table order (empty when none).
    std::vector<const Record*> findByBoxId(uint32_t boxId) const;
};

// Daily tasks.
struct TaskSD_Record : dbtable::record {
    std::string name, desc;
    int32_t type = 0;
    int32_t count = 0;  // not read by the client
    std::vector<int32_t> rt, rc;

    template <typename V>
    void visit(V& v) {
        v("name", name);
        v("desc", desc);
        v("type", type);
        v("count", count);
        v("rt", rt);
        v("rc", rc);
    }
};
class TaskSD : public SDTable<TaskSD, TaskSD_Record> {
    TD_SDTABLE(TaskSD)
};

// Achievements: families (type) of up to three stages (order).
struct AchievementSD_Record : dbtable::record {
    std::string name, desc;
    int32_t type = 0;
    int32_t order = 1;
    int32_t count = 0;
    int32_t rt = 0;  // 1 coins, 2 keys, 3..6 hero cards
    int32_t rc = 0;

    template <typename V>
    void visit(V& v) {
        v("name", name);
        v("desc", desc);
        v("type", type);
        v("order", order);
        v("count", count);
        v("rt", rt);
        v("rc", rc);
    }
};
class AchievementSD : public SDTable<AchievementSD, AchievementSD_Record> {
    TD_SDTABLE(AchievementSD)
};

// Ad tasks: positions 0..3 are the star milestones, ids 5 and up the task rows.
struct AdtaskSD_Record : dbtable::record {
    std::string desc;
    int32_t type = 0;
    int32_t count = 0;
    std::vector<int32_t> rt, rc;  // 1 coins, 2 keys, 5 a hero card, 8 a chest (rc the TboxSD id), 9 stars

    template <typename V>
    void visit(V& v) {
        v("desc", desc);
        v("type", type);
        v("count", count);
        v("rt", rt);
        v("rc", rc);
    }
};
class AdtaskSD : public SDTable<AdtaskSD, AdtaskSD_Record> {
    TD_SDTABLE(AdtaskSD)
};

// Announcements (carried, not read).
struct AnnouncementSD_Record : dbtable::record {
    std::string title, desc, sign;

    template <typename V>
    void visit(V& v) {
        v("title", title);
        v("desc", desc);
        v("sign", sign);
    }
};
class AnnouncementSD : public SDTable<AnnouncementSD, AnnouncementSD_Record> {
    TD_SDTABLE(AnnouncementSD)
};

// Cumulative-purchase tiers: ids 1..8 the rows, the ids above 8 the box thresholds.
struct CumulativePaySD_Record : dbtable::record {
    std::string desc;
    int32_t amount = 0;  // hundredths of the currency unit
    std::vector<int32_t> rt, rc;

    template <typename V>
    void visit(V& v) {
        v("desc", desc);
        v("amount", amount);
        v("rt", rt);
        v("rc", rc);
    }
};
class CumulativePaySD : public SDTable<CumulativePaySD, CumulativePaySD_Record> {
    TD_SDTABLE(CumulativePaySD)
};

// Sign-in days, in day order.
struct DaysignSD_Record : dbtable::record {
    std::vector<int32_t> rt, rc;  // 1 coins, 2 keys, 6 the gold hero card

    template <typename V>
    void visit(V& v) {
        v("rt", rt);
        v("rc", rc);
    }
};
class DaysignSD : public SDTable<DaysignSD, DaysignSD_Record> {
    TD_SDTABLE(DaysignSD)
};

// Growth-plan tasks: day 0 the four milestones, days 1..7 a day chest followed by the day's tasks.
struct NovicetaskSD_Record : dbtable::record {
    int32_t day = 0;
    std::string desc;
    int32_t type = 0;
    int32_t count = 0;
    std::vector<int32_t> rt, rc;

    template <typename V>
    void visit(V& v) {
        v("day", day);
        v("desc", desc);
        v("type", type);
        v("count", count);
        v("rt", rt);
        v("rc", rc);
    }
};
class NovicetaskSD : public SDTable<NovicetaskSD, NovicetaskSD_Record> {
    TD_SDTABLE(NovicetaskSD)
};

// Real-money products.
struct OrderSD_Record : dbtable::record {
    std::string name, desc;
    std::string pid;     // store product id
    int32_t rmb = 0;     // price in hundredths of the currency unit
    int32_t count = 0;   // not read by the client

    template <typename V>
    void visit(V& v) {
        v("name", name);
        v("desc", desc);
        v("pid", pid);
        v("rmb", rmb);
        v("count", count);
    }
};
class OrderSD : public SDTable<OrderSD, OrderSD_Record> {
    TD_SDTABLE(OrderSD)
};

// Paid-activity offers.
struct PayactiveSD_Record : dbtable::record {
    std::string type, rt, rc;  // not read by the client
    int32_t priceId = 0;       // OrderSD id of the offer's price

    template <typename V>
    void visit(V& v) {
        v("type", type);
        v("rt", rt);
        v("rc", rc);
        v("priceId", priceId);
    }
};
class PayactiveSD : public SDTable<PayactiveSD, PayactiveSD_Record> {
    TD_SDTABLE(PayactiveSD)
};

// Trophy-road rewards.
struct PvplvlRewardsSD_Record : dbtable::record {
    int32_t exp = 0;
    int32_t row = 0;
    std::vector<int32_t> rt, rc, rtid;  // rt [0 coins, 1 keys, 5 hero cards]; rt[0] 3 a hero unlock; [6, 6] a level row
    std::string lvlname;
    std::string lvlpic;

    template <typename V>
    void visit(V& v) {
        v("exp", exp);
        v("row", row);
        v("rt", rt);
        v("rc", rc);
        v("rtid", rtid);
        v("lvlname", lvlname);
        v("lvlpic", lvlpic);
    }
};
class PvplvlRewardsSD : public SDTable<PvplvlRewardsSD, PvplvlRewardsSD_Record> {
    TD_SDTABLE(PvplvlRewardsSD)
    // row -> the row's records in table order, filled by the creation hook.
    std::map<int32_t, std::vector<const Record*>> RowMapRewards;
    void Created() override;
};

// Coin packs bought with diamonds.
struct ShopCoinSD_Record : dbtable::record {
    int32_t coin = 0;
    int32_t diamond = 0;

    template <typename V>
    void visit(V& v) {
        v("coin", coin);
        v("diamond", diamond);
    }
};
class ShopCoinSD : public SDTable<ShopCoinSD, ShopCoinSD_Record> {
    TD_SDTABLE(ShopCoinSD)
};

// Diamond packs bought with money.
struct ShopDiamondSD_Record : dbtable::record {
    int32_t count = 0;
    std::string pid;
    std::string name, desc;
    int32_t rmb = 0;

    template <typename V>
    void visit(V& v) {
        v("count", count);
        v("pid", pid);
        v("name", name);
        v("desc", desc);
        v("rmb", rmb);
    }
};
class ShopDiamondSD : public SDTable<ShopDiamondSD, ShopDiamondSD_Record> {
    TD_SDTABLE(ShopDiamondSD)
};

// Limited offers.
struct ShopRestrictSD_Record : dbtable::record {
    int32_t rt = 1;  // bonus kind: 1 coins, 2 keys
    int32_t gold = 0;
    int32_t hero_id = 0;
    int32_t hero_cards = 0, weight = 0;  // not read by the client
    int32_t priceId = 0;

    template <typename V>
    void visit(V& v) {
        v("rt", rt);
        v("gold", gold);
        v("hero_id", hero_id);
        v("hero_cards", hero_cards);
        v("weight", weight);
        v("priceId", priceId);
    }
};
class ShopRestrictSD : public SDTable<ShopRestrictSD, ShopRestrictSD_Record> {
    TD_SDTABLE(ShopRestrictSD)
};

// Lucky-wheel items.
struct TurntableSD_Record : dbtable::record {
    int32_t type = 1;       // 1 ad wheel, 2 diamond wheel
    int32_t item_type = 1;  // 1 coins, 2 diamonds, 3..6 hero cards, 7 a hero (count its id), 8 a chest (count its id)
    int32_t count = 0;
    int32_t weight = 0;  // not read by the client

    template <typename V>
    void visit(V& v) {
        v("type", type);
        v("item_type", item_type);
        v("count", count);
        v("weight", weight);
    }
};
class TurntableSD : public SDTable<TurntableSD, TurntableSD_Record> {
    TD_SDTABLE(TurntableSD)
};
