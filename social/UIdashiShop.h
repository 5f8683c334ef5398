// The master tournament's shop and reward table. The shop shows the master-coin balance and its card items
// (chests of the chest table bought with master coins); the reward page is a fixed table of what each score
// bracket and each rank pays. Both open from the master tournament page and hide with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// A card item of the shop, for the chest of its id.
class DashiCardShopItem : public engine::Component {
public:
    int itemid = 0;
    engine::ui::Text* mPrice = nullptr;
    engine::ui::Text* mCount = nullptr;
    engine::ui::Text* nameTxt = nullptr;
    int price = 0;
    int count = 0;

    // Fills the item from its chest record (27 only shows its price "8000"); a missing record or one without
    // card counts or coins leaves those parts as they were.
    void SetData();
    void OnTap();
    static DashiCardShopItem* Make(engine::GameObject* parent, int id, engine::Vec2 pos);
};

class UIdashiShop : public engine::SingleInstance<UIdashiShop> {
public:
    // The card items the shop holds, by chest id.
    static constexpr std::array<int, 6> kItems = {20, 23, 24, 25, 26, 27};

    // Registered at start-up by app/: the dialogs a card item opens, which sit above this page.
    class Dialogs {
    public:
        // The purchase dialog of an item for master coins (it sends 126 from 6 with the item id); dashiType
        // picks its picture: 0 master coins, 1 to 4 the card packs.
        virtual void buy(int itemid, int count, int price, int dashiType) = 0;
        // The self-select chest of the item.
        virtual void self_select(int itemid) = 0;
        // The chest dialog's preview of chest itemid.
        virtual void preview(int itemid) = 0;

    protected:
        ~Dialogs() = default;
    };
    static inline engine::Seam<Dialogs> dialogs{"master shop dialogs (UIdashiShop::Dialogs)"};

    engine::ui::Button* close = nullptr;
    engine::ui::Text* coin = nullptr;
    int mycoin = 0;
    std::vector<DashiCardShopItem*> items;

    void awake() override;
    void updateCoin(int coins);
    void addCoin(int coins);

protected:
    void on_enable() override;
    void on_disable() override;
};

class UIdashiReward : public engine::SingleInstance<UIdashiReward> {
public:
    struct dashirewardData {
        const char* rangeTxt;
        const char* rewardTxt;
    };
    static constexpr std::array<dashirewardData, 13> kByScore = {{{"11000+", "8000"}, {"10000~10999", "6000"},
        {"9000~9999", "5000"}, {"8000~8999", "4000"}, {"7000~7999", "3000"}, {"6000~6999", "2000"}, {"5000~5999", "1500"},
        {"4000~4999", "1200"}, {"3000~3999", "1000"}, {"2000~2999", "800"}, {"1000~1999", "600"}, {"500~999", "500"},
        {"0~499", "400"}}};
    static constexpr std::array<dashirewardData, 13> kByRank = {{{"1", "6000"}, {"2", "5000"}, {"3", "4000"}, {"4", "3000"},
        {"5", "2500"}, {"6", "2250"}, {"7", "2000"}, {"8", "1750"}, {"9", "1500"}, {"10", "1300"}, {"11~20", "1200"},
        {"21~50", "1000"}, {"51~100", "800"}}};

    engine::ui::Button* close = nullptr;
    engine::GameObject* leftlistObj = nullptr;
    engine::GameObject* rightlistObj = nullptr;

    void awake() override;
    // Builds the two lists on the first showing.
    void show();

protected:
    void on_enable() override;
    void on_disable() override;
};
