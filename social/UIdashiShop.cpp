/*
 * Builds two pop-up pages, the master shop and its reward table, out of widgets made in code. The
 * shop's awake creates the item cells once, and each opening refills them from the chest table,
 * asks the server for the balance and meanwhile shows the last one known. A tap passes an item's
 * id, amount and price to the registered dialogs, so no purchase is sent from here. The reward
 * page fills its two lists from constant tables on its first showing and keeps them.
 */
#include "social/UIdashiShop.h"

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/EconomyTables.h"
#include "core/data/TboxSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/RankMsg.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;

namespace {

// Silent while no audio manager exists.
void Click() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
}

// Null both when the chest table is not loaded and when it lacks the id, so callers need one
// check.
const TboxSD::Record* chest(int id) { return TboxSD::inst ? TboxSD::inst->find(id) : nullptr; }

}  // namespace

// ---- the card items ----

void DashiCardShopItem::SetData() {
    // Returns before the table lookup, so price and count stay 0 for this item; its tap passes
    // only the id.
    if (itemid == 27) {
        mPrice->set_text("8000");
        return;
    }
    const TboxSD::Record* r = chest(itemid);
    // The name is kept as the text's key, for a language change, but never shown: the icon and the amount
    // tell the items apart.
    if (nameTxt) {
        if (r) ModifyLanguage::get(nameTxt->game_object())->SetLG(r->name);
        nameTxt->game_object()->set_active(false);
    }
    // Without a record the price and amount of an earlier fill stay, in the fields as well as on
    // screen.
    if (!r) return;
    price = r->dcount;
    mPrice->set_text(std::to_string(price));
    // Picks the list the amount comes from: 23 to 26 read hcc, 20 reads coin, and other ids get
    // null and so show no amount.
    const std::vector<int32_t>* counts = itemid >= 23 && itemid <= 26 ? &r->hcc : itemid == 20 ? &r->coin : nullptr;
    // A record without amounts shows none.
    if (counts && !counts->empty()) {
        count = counts->front();
        mCount->set_text("X" + std::to_string(count));
    }
}

void DashiCardShopItem::OnTap() {
    Click();
    UIdashiShop::Dialogs* dialogs = UIdashiShop::dialogs.get();
    if (!dialogs) return;
    // The last argument picks the dialog's picture: 0 for item 20, and itemid - 22 for the packs,
    // so 23 gives 1 and 26 gives 4. Price and count are those the last SetData stored.
    if (itemid == 20) dialogs->buy(itemid, count, price, 0);
    else if (itemid >= 23 && itemid <= 26) dialogs->buy(itemid, count, price, itemid - 22);
    else if (itemid >= 27) dialogs->self_select(itemid);
    else dialogs->preview(itemid);
}

// Only builds the cell and wires its tap. Price and amount stay blank until SetData runs, which
// needs the texts assigned here.
DashiCardShopItem* DashiCardShopItem::Make(GameObject* parent, int id, engine::Vec2 pos) {
    GameObject* cell = widgets::image(parent, "item" + std::to_string(id), {280, 360}, pos, {1, 1, 1, 0.9f})->game_object();
    auto* item = cell->add_component<DashiCardShopItem>();
    item->itemid = id;
    const bool cards = id >= 23 && id <= 26;
    widgets::image(cell, "icon", {150, 150}, {0, 60})->set_sprite(
        cell->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(cards ? "cards" : id == 20 ? "coin" : "chest")));
    item->nameTxt = kit::label(cell, "nameTxt", "", {260, 50}, {0, 150}, kit::kSmallSize, false);
    item->nameTxt->set_color(kit::palette::kInk);
    item->mCount = kit::label(cell, "mCount", "", {200, 44}, {0, -40}, kit::kSmallSize, false);
    item->mCount->set_color(kit::palette::kSoil);
    item->mPrice = kit::counter(cell, "mPrice", "master", {220, 56}, {0, -120}).value;
    TouchDownEL::get(cell)->onClick = [item] { item->OnTap(); };
    return item;
}

// ---- the shop ----

void UIdashiShop::awake() {
    engine::SingleInstance<UIdashiShop>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 35);
    kit::PanelOptions keep;
    // With the panel's own hiding off, the listener below does the whole close: the sound, then
    // hiding the page.
    keep.close_hides = false;
    kit::Panel panel = kit::panel(root, "panel", "大师商店", {1000, 1200}, {}, keep);
    close = panel.close;
    close->on_click().add_listener([this] {
        Click();
        page::hide(this);
    });
    coin = kit::counter(panel.content, "coin", "master", {360, 70}, {0, 470}).value;
    coin->set_text(std::to_string(mycoin));
    for (size_t i = 0; i < kItems.size(); ++i) {
        // Three columns, two rows: i % 3 picks the column and the integer division i / 3 the row.
        // Index 4 (item 26 - 1 = 25) lands at x = 0, y = -180.
        DashiCardShopItem* item = DashiCardShopItem::Make(panel.content, kItems[i],
                                                          {-300.0f + 300.0f * float(i % 3), 220.0f - 400.0f * float(i / 3)});
        items.push_back(item);
    }
    // Captures nothing and goes through inst, so an answer that arrives when no shop exists is
    // dropped.
    NetSession::On<dashimyscore::res>([](NetSession*, const dashimyscore::res& res) {
        if (inst) inst->updateCoin(int(res.records));
    });
}

void UIdashiShop::on_enable() {
    GameMain::mSecPage = false;
    for (DashiCardShopItem* item : items) item->SetData();
    // Made shown and hidden at once while the scene is built: no session then.
    if (UILogin::LoginCmpt) Servers::SendMsg<dashimyscore>();
    // Shows the stored balance at once; the answer to the request above replaces it later.
    updateCoin(mycoin);
}

void UIdashiShop::on_disable() { GameMain::mSecPage = false; }

// The balance is stored even before awake has made the label, which then starts from it.
void UIdashiShop::updateCoin(int coins) {
    mycoin = coins;
    if (coin) coin->set_text(kit::counter_text(coins));
}

void UIdashiShop::addCoin(int coins) { updateCoin(mycoin + coins); }

// ---- the reward table ----

void UIdashiReward::awake() {
    engine::SingleInstance<UIdashiReward>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 36);
    kit::PanelOptions keep;
    keep.close_hides = false;
    kit::Panel panel = kit::panel(root, "panel", "大师赛奖励", {1000, 1500}, {}, keep);
    close = panel.close;
    close->on_click().add_listener([this] {
        Click();
        page::hide(this);
    });
    kit::label(panel.content, "left", "积分奖励", {440, 60}, {-240, 620})->set_color(kit::palette::kSoil);
    kit::label(panel.content, "right", "排名奖励", {440, 60}, {240, 620})->set_color(kit::palette::kSoil);
    leftlistObj = widgets::rect(panel.content, "leftlistObj", {460, 1200}, {-240, -40});
    rightlistObj = widgets::rect(panel.content, "rightlistObj", {460, 1200}, {240, -40});
}

void UIdashiReward::on_enable() {
    GameMain::mSecPage = false;
    show();
}

void UIdashiReward::on_disable() { GameMain::mSecPage = false; }

void UIdashiReward::show() {
    // on_enable calls this at each opening; without this check the rows would be added again on
    // top of the old ones.
    if (leftlistObj->child_count() > 0) return;
    auto build = [](GameObject* list, const auto& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            // Rows are 84 high at a step of 92, leaving a gap of 8. The thirteenth, i = 12, sits
            // at 550 - 1104 = -554, which still fits the 1200 high list.
            GameObject* row = widgets::image(list, "row" + std::to_string(i), {440, 84}, {0, 550 - 92.0f * float(i)},
                                             {1, 1, 1, 0.9f})->game_object();
            kit::label(row, "boxname", rows[i].rangeTxt, {200, 60}, {-110, 0}, kit::kSmallSize, false)->set_color(kit::palette::kInk);
            kit::counter(row, "num", "master", {200, 56}, {110, 0}).value->set_text(rows[i].rewardTxt);
        }
    };
    build(leftlistObj, kByScore);
    build(rightlistObj, kByRank);
}
