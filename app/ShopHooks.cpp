/*
 * Passes the shop page's requests on to the chest dialog, the purchase dialog, the reward popup,
 * the emote panel and the lobby. The target is looked up when the call comes, and where that gives
 * null the request is dropped. Connect installs one static object as the receiver.
 */
#include "app/ShopHooks.h"

#include <algorithm>

#include "engine/log.h"
#include "match/UIfightmainpage.h"
#include "progression/RecRewards.h"
#include "progression/baoxiangpage.h"
#include "shop/BuyAlert.h"
#include "shop/UIshopmainpage.h"
#include "social/EmojiPage.h"

namespace ShopHooks {

namespace {

using engine::Log;

class ShopPages final : public UIshopmainpage::Pages {
public:
    void open_chest(int sid, uint64_t opent, int pos, bool pool) override {
        if (baoxiangpage* dialog = baoxiangpage::inst) dialog->InitPage(sid, opent, pos, pool);
    }
    void hide_chest_start() override {
        if (baoxiangpage* dialog = baoxiangpage::inst) dialog->HideStart();
    }
    void buy_item(int mode, int slot, const std::optional<Protocal::hero_pd>& hero, UIshopmainpage::SpriteRef sprite,
                  uint32_t count, double price) override {
        // Logged before the dialog is looked up, so the line appears even when there is none. A
        // missing hero is logged as 0.
        Log::info("shop: purchase dialog mode ", mode, " slot ", slot, " hero ", hero ? hero->sid : 0, " count ",
                  count, " price ", price);
        // SetSlot takes the mode last, unlike buy_item. A null sprite becomes an empty path, and
        // the clamp keeps the count from turning negative: 3000000000 arrives as 2147483647.
        if (BuyAlert* dialog = BuyAlert::inst)
            dialog->SetSlot(slot, hero, sprite ? sprite->path : std::string(), int(std::min<uint32_t>(count, INT32_MAX)),
                            price, mode);
    }
    void buy_emoji(uint32_t sid) override {
        Log::info("shop: purchase dialog mode 2 emote ", sid);
        if (BuyAlert* dialog = BuyAlert::inst) dialog->SetEmojislot(sid);
    }
    void hide_buy() override { page::hide(BuyAlert::inst); }
    void reward(UIshopmainpage::SpriteRef sprite, std::string_view name, int count) override {
        // The name comes in as a view, so the popup is given a string of its own.
        if (RecRewards* popup = RecRewards::inst) popup->Set(std::move(sprite), std::string(name), count);
    }
    void reward_hero(const Protocal::hero_pd& hero, int cards) override {
        if (RecRewards* popup = RecRewards::inst) popup->Set(hero, cards);
    }
    void add_emoji(uint32_t sid) override {
        // A cell for the emote just bought.
        if (EmojiPage* emotes = EmojiPage::inst) emotes->AddEmoji(int(sid));
    }
    void vip_bought() override {}
    void pve_count(int cur, int max) override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->refreshPveCount(cur, max);
    }
};

}  // namespace

void Connect() {
    // Static, so the object outlives Connect and can take the page's later calls.
    static ShopPages shop;
    UIshopmainpage::pages.fill(shop);
}

}  // namespace ShopHooks
