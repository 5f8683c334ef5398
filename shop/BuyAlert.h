// The shop's purchase dialog: one item and its price, in four modes (1 a daily slot, 2 an emoji, 3 a
// diamond pack for real money, 4 a coin pack for keys). "Buy" sends the mode's request and leaves the
// dialog open; the shop page's answer handlers hide it on success. A diamond pack waits for the purchase
// gate (one real-money purchase at a time); a coin pack for the global click gate.
#pragma once

#include <optional>
#include <string>

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

class UIHeroSlot;

class BuyAlert : public engine::SingleInstance<BuyAlert> {
public:
    // The currency pictures of the price.
    static constexpr const char* mCoinIcon = "coin";
    static constexpr const char* mKeyIcon = "gem";

    // What the buy button shows: the currency icon (empty for none), the amount and the free mark or
    // the money price.
    struct Price {
        std::string icon;
        std::string text;
        bool free = false;
        bool money = false;
        friend bool operator==(const Price&, const Price&) = default;
    };
    // The price of count items at price in a mode, for a platform channel id; store_text is the store's
    // price text of a diamond pack (channel 2).
    [[nodiscard]] static Price PriceOf(int type, int count, double price, uint32_t channel_id,
                                       const std::string& store_text = {});
    // A number printed with at most seven significant digits and no trailing zeros.
    [[nodiscard]] static std::string Decimal(double v);

    kit::Panel mPanel;
    engine::ui::Button* btn_Close = nullptr;
    kit::LabelButton btn_Buy;
    engine::GameObject* slot = nullptr;
    UIHeroSlot* mCard = nullptr;
    engine::ui::Image* mImage = nullptr;  // a resource's or an emoji's picture
    engine::ui::Text* mCardCount = nullptr;  // the hero card's count text ("0/1" for none)
    engine::ui::Text* mCount = nullptr;
    engine::GameObject* emojislot = nullptr;
    engine::ui::Image* mEmojiImage = nullptr;

    int Cur_type = 0;
    int mSlotNum = 0;
    uint32_t sid = 0;
    Price mPrice;

    // Mode 1, 3 or 4: a hero item (hero) or a resource (its picture sprite), count items at price.
    void SetSlot(int SlotNum, const std::optional<Protocal::hero_pd>& hero, const std::string& sprite, int count,
                 double price, int type);
    // Mode 2: emoji tsid.
    void SetEmojislot(uint32_t tsid);
    // The buy button; true when a request went out.
    bool OnBuy();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void ShowPrice();
};
