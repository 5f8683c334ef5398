// The master tournament card shop's purchase dialogs. BuyAlert1 shows an item priced in master coins; its
// "buy" asks the server to open that shop chest (126 from 6 with the item id) and the dialog stays open
// until the lobby's chest answer hides it. Buy_active_alert6 is the self-select chest: a chest and the
// heroes the player may choose from; a tap on a card marks it, "open" asks for that hero's cards (595),
// whose answer shows the cards, hides the dialog and sets the master coins. They sit with the lobby, which
// handles the chest answer and reaches both the reward popup and the master shop.
#pragma once

#include <string>
#include <vector>

#include "core/protocol/RankMsg.h"
#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

class UIHeroSlot;

class BuyAlert1 : public engine::SingleInstance<BuyAlert1> {
public:
    // The item pictures by kind (dashiType): master coins, then the card packs 23 to 26.
    static constexpr const char* dashiIcons[] = {"master", "cards", "cards", "cards", "cards"};

    kit::Panel mPanel;
    kit::LabelButton btn_Buy;
    engine::ui::Image* dashiIcon = nullptr;
    engine::ui::Text* dashiNum = nullptr;
    int Cur_type = 0;
    int mSlotNum = 0;  // the card-shop item id

    // hero and sprite are not used.
    void SetSlot(int SlotNum, int count, double price, int type, int dashiType);
    void OnBuy();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;
};

class Buy_active_alert6 : public engine::SingleInstance<Buy_active_alert6> {
public:
    kit::Panel mPanel;
    engine::GameObject* mModle = nullptr;
    engine::Handle<engine::GameObject> modle;
    engine::GameObject* pre_pos = nullptr;
    std::vector<UIHeroSlot*> mCards;
    engine::GameObject* effect = nullptr;
    kit::LabelButton btn_open;
    uint32_t cur_sid = 0;
    int cur_boxidx = 0;
    int cur_idx = 0;

    // type 0 or 6: the self-select heroes, 1: the super self-select heroes; boxid names the chest's
    // pool row; rec: already taken.
    void Init(int type, uint32_t boxid, bool rec, int idx);
    // Marks hero sid, whose card is hh.
    void Set_effect(engine::GameObject* hh, uint32_t sid);
    void OnOpen();
    void OnAnswer(const dashigethero::res& res);

protected:
    void awake() override;
    void on_disable() override;
};
