/*
 * Draws a single shop item with its price and turns a tap on the buy button into the matching shop
 * request. SetSlot and SetEmojislot fill the dialog: they store the mode and the item's slot or
 * id, let PriceOf work out the price, and ShowPrice puts it on the button. OnBuy later reads those
 * stored fields back, so one of the two setters has to run before a purchase can go out.
 */
#include "shop/BuyAlert.h"

#include <cstdio>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/Ctt.h"
#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/data/SmallTables.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "shop/UIshopmainpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

// The id of the row at a table position (0 when the table is shorter).
template <typename Table>
uint32_t row_id(int position) {
    // The sign is tested before the cast to size_t, since a negative position would otherwise turn
    // into a huge index.
    if (!Table::inst || position < 0 || size_t(position) >= Table::inst->records.size()) return 0;
    return uint32_t(std::max(Table::inst->records[size_t(position)].id, 0));
}

}  // namespace

// Seven digits hide the noise of a price widened from float: 6.99f becomes 6.98999977 as a double
// and still prints as "6.99".
std::string BuyAlert::Decimal(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

// A zero price wins over the mode, so even a diamond pack at 0 reads as free, with no icon. In
// mode 1 the price is per item: 3 items at 50 give "X150", while the other modes that reach the
// last lines print the price as it is. Money prices carry no icon, and their text stays empty on a
// channel other than 1 or 2.
BuyAlert::Price BuyAlert::PriceOf(int type, int count, double price, uint32_t channel_id, const std::string& store_text) {
    Price p;
    if (price == 0) {
        p.free = true;
        p.text = LocalLanguage::L("免费");
        return p;
    }
    if (type == 3) {
        p.money = true;
        if (channel_id == 1) p.text = "￥" + Decimal(price);
        else if (channel_id == 2) p.text = store_text;
        return p;
    }
    p.icon = type == 4 ? mKeyIcon : mCoinIcon;
    p.text = "X" + Decimal(type == 1 ? double(count) * price : price);
    return p;
}

void BuyAlert::awake() {
    engine::SingleInstance<BuyAlert>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 65, [this] { page::hide(this); });
    mPanel = kit::panel(root, "panel", "商店", {760, 980}, {0, 40}, {.close_hides = false});
    btn_Close = mPanel.close;
    btn_Close->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    slot = widgets::rect(mPanel.root, "slot", {300, 460}, {0, 90});
    // The card and the plain picture share this slot; SetSlot shows one and hides the other.
    mCard = UIHeroSlot::Make(slot, "card", {260, 340}, {0, 50}, 0, 0);
    mImage = kit::icon_button(slot, "image", "coin", {220, 220}, {0, 60}).icon;
    mCount = kit::label(slot, "count", "", {260, 60}, {0, -205}, kit::kTitleSize, false);
    mCount->set_color(kit::palette::kSoil);
    emojislot = widgets::rect(mPanel.root, "emojislot", {300, 400}, {0, 90});
    mEmojiImage = kit::icon_button(emojislot, "image", "chat", {260, 260}, {0, 40}).icon;
    btn_Buy = kit::labelled_button(mPanel.root, "btn_Buy", "", {460, 130}, {0, -340}, kit::Tone::Reward, mCoinIcon);
    btn_Buy.button->on_click().add_listener([this] { OnBuy(); });
}

// The flag follows the dialog's enabled state, and on_disable clears it again.
void BuyAlert::on_enable() { GameMain::mSecPage = true; }

void BuyAlert::on_disable() { GameMain::mSecPage = false; }

void BuyAlert::update() {
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}

void BuyAlert::ShowPrice() {
    btn_Buy.label->set_text(mPrice.text);
    if (!btn_Buy.icon) return;
    // Free and money prices have an empty icon name, so the picture is hidden and no sprite is
    // loaded for them.
    shown(btn_Buy.icon->game_object(), !mPrice.icon.empty());
    if (!mPrice.icon.empty())
        btn_Buy.icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(mPrice.icon)));
}

void BuyAlert::SetSlot(int SlotNum, const std::optional<Protocal::hero_pd>& hero, const std::string& sprite, int count,
                       double price, int type) {
    page::show(this);
    shown(emojislot, false);
    shown(slot, true);
    Cur_type = type;
    mSlotNum = SlotNum;
    std::string store;
    // SlotNum is a position in the diamond table, not an id, so row_id translates it before find.
    // If the table, the row or the channel object is missing, the store text stays empty.
    if (type == 3 && channel::channelId == 2 && channel::inst) {
        // The same store text the shop shows on the pack.
        const ShopDiamondSD::Record* row = ShopDiamondSD::inst ? ShopDiamondSD::inst->find(int(row_id<ShopDiamondSD>(SlotNum))) : nullptr;
        if (row) store = channel::inst->get_product_amount(row->pid);
    }
    mPrice = PriceOf(type, count, price, channel::channelId, store);
    ShowPrice();
    shown(mCard->game_object(), hero.has_value());
    // The parent is switched rather than the image, so what icon_button built around the picture
    // disappears with it.
    shown(mImage->game_object()->parent(), !hero.has_value());
    if (hero) {
        mCard->SetData(hero);
        // The card's own count text; a hero without cards reads 0/1.
        engine::GameObject* bar = mCard->mCards.get();
        // This relies on the layout of the card's count bar: its second child must hold the text.
        // With fewer children the pointer is null and the card's own text stays.
        mCardCount = bar && bar->child_count() > 1 ? bar->child(1)->get_component<engine::ui::Text>() : nullptr;
        if (mCardCount && hero->cards == 0) mCardCount->set_text("0/1");
    } else {
        mImage->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(sprite));
    }
    mCount->set_text("X" + std::to_string(count));
}

void BuyAlert::SetEmojislot(uint32_t tsid) {
    Cur_type = 2;
    page::show(this);
    shown(emojislot, true);
    shown(slot, false);
    sid = tsid;
    const EmojiSD::Record* emoji = EmojiSD::inst ? EmojiSD::inst->find(int(tsid)) : nullptr;
    if (emoji && !emoji->icon.empty())
        mEmojiImage->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(emoji->icon));
    mPrice = PriceOf(2, 1, emoji ? emoji->price : 0, channel::channelId);
    // PriceOf gives mode 2 the coin icon; data version 2 prices emojis in the other currency. A
    // free emoji keeps its empty icon, or ShowPrice would draw a currency beside the free text.
    if (!mPrice.free) mPrice.icon = Ctt::data_version() == 2 ? mKeyIcon : mCoinIcon;
    ShowPrice();
}

bool BuyAlert::OnBuy() {
    AudioMgr::Click();
    // The shop page sends what its tiles sell.
    switch (Cur_type) {
        case 1:
            if (!UIshopmainpage::inst) return false;
            UIshopmainpage::inst->SendSlotBuy(uint32_t(std::max(mSlotNum, 0)));
            return true;
        case 2: {
            const int edition = Ctt::data_version();
            // Emojis are sold under data versions 1 and 2; with another version nothing is sent.
            if (edition != 1 && edition != 2) return false;
            UIshopmainpage::SendEmojiBuy(sid);
            return true;
        }
        // The sign test comes first, so a negative slot never reaches the cast. The result is
        // SendDiamondPack's own, unlike the other modes, which return true once their call is
        // made.
        case 3: return mSlotNum >= 0 && UIshopmainpage::SendDiamondPack(size_t(mSlotNum));
        case 4: {
            if (!GameMain::ctrl_restart || mSlotNum < 0) return false;
            UIshopmainpage::SendCoinPack(size_t(mSlotNum));
            return true;
        }
        default: return false;
    }
}
