/*
 * Runs two purchase dialogs that share one pattern: awake() builds the widgets once, a setter
 * fills them and shows the page, and a button sends the request. BuyAlert1 keeps the item id from
 * SetSlot() for OnBuy(). Buy_active_alert6 builds its cards anew in Init(), holds the tapped hero
 * in cur_sid and closes itself when the answer reports success. The setters use widgets made in
 * awake(), so that must have run before they touch them.
 */
#include "match/BuyAlert1.h"

#include <cstdio>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/HeroSD.h"
#include "core/data/tbox_h.h"
#include "core/net/NetSession.h"
#include "core/protocol/HeroMsg.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/resources.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "progression/RecRewards.h"
#include "social/UIdashiShop.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"

using engine::GameObject;

namespace {

// Prints up to seven significant digits without trailing zeros: 12.5 gives "12.5" and 30.0 gives
// "30".
std::string decimal(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

}  // namespace

// ---- BuyAlert1 ----

void BuyAlert1::awake() {
    engine::SingleInstance<BuyAlert1>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 65, [this] { page::hide(this); });
    mPanel = kit::panel(root, "panel", "大师宝箱", {760, 860}, {0, 40}, {.close_hides = false});
    mPanel.close->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    dashiIcon = kit::icon_button(mPanel.root, "dashiIcon", dashiIcons[0], {260, 260}, {0, 110}).icon;
    dashiNum = kit::label(mPanel.root, "dashiNum", "", {400, 70}, {0, -90}, kit::kTitleSize, false);
    dashiNum->set_color(kit::palette::kSoil);
    btn_Buy = kit::labelled_button(mPanel.root, "btn_Buy", "", {460, 130}, {0, -290}, kit::Tone::Reward, "master");
    btn_Buy.button->on_click().add_listener([this] { OnBuy(); });
}

// mSecPage is one flag shared with other pages such as Combatlog; it is set while this dialog is
// enabled and cleared when it goes.
void BuyAlert1::on_enable() { GameMain::mSecPage = true; }
void BuyAlert1::on_disable() { GameMain::mSecPage = false; }
void BuyAlert1::update() {
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}

void BuyAlert1::SetSlot(int SlotNum, int count, double price, int type, int dashiType) {
    page::show(this);
    Cur_type = type;
    mSlotNum = SlotNum;
    btn_Buy.label->set_text(decimal(price));
    const int kinds = int(std::size(dashiIcons));
    // A kind outside the table falls back to the first picture: with five entries, 4 is the last
    // valid kind, and 5 or -1 shows entry 0.
    const char* icon = dashiIcons[dashiType >= 0 && dashiType < kinds ? dashiType : 0];
    dashiIcon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(icon)));
    dashiNum->set_text(std::to_string(count));
}

void BuyAlert1::OnBuy() {
    AudioMgr::Click();
    Protocal::tbox_open_new_req req;
    req.from = 6;
    // The field is unsigned; a negative id is sent as 0 instead of wrapping to a huge number.
    req.boxidx = uint32_t(std::max(mSlotNum, 0));
    Servers::SendMsg(req);
}

// ---- Buy_active_alert6 ----

void Buy_active_alert6::awake() {
    engine::SingleInstance<Buy_active_alert6>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 65);
    mPanel = kit::panel(root, "panel", " ", {980, 1400}, {0, 40}, {.close_hides = false, .translate_title = false});
    mPanel.close->on_click().add_listener([this] { page::hide(this); });
    mModle = widgets::rect(mPanel.root, "mModle", {160, 160}, {0, 470});
    pre_pos = widgets::rect(mPanel.root, "pre_pos", {900, 760}, {0, -20});
    // The mark is 16 units wider and higher than a 140 by 190 card, so a rim of 8 shows on each
    // side. It takes no raycasts, so it cannot catch taps meant for the cards.
    effect = widgets::image(pre_pos, "effect", {156, 206}, {}, kit::palette::kGold)->game_object();
    effect->get_component<engine::ui::Image>()->set_raycast_target(false);
    effect->set_active(false);
    btn_open = kit::labelled_button(mPanel.root, "btn_open", "打开", {420, 120}, {0, -600}, kit::Tone::Action, "chest");
    btn_open.button->on_click().add_listener([this] { OnOpen(); });
    // The handler captures nothing and looks the dialog up when the answer arrives, so an answer
    // without a dialog is dropped.
    NetSession::On<dashigethero::res>([](NetSession*, const dashigethero::res& res) {
        if (Buy_active_alert6* dialog = Buy_active_alert6::inst) dialog->OnAnswer(res);
    });
}

// Forgets the choice on closing, so the next opening starts without a marked hero and OnOpen()
// asks for one again.
void Buy_active_alert6::on_disable() {
    if (effect) effect->set_active(false);
    cur_sid = 0;
    cur_boxidx = 0;
}

void Buy_active_alert6::Init(int type, uint32_t boxid, bool rec, int idx) {
    cur_idx = idx;
    ModifyLanguage::get(btn_open.label->game_object())->SetLG(rec ? "已领取" : "打开");
    for (UIHeroSlot* card : mCards)
        if (card && card->alive()) world().destroy(card->game_object());
    mCards.clear();
    // Counts down so that the indices still to come stay valid even if destroying a child shortens
    // the list at once.
    for (size_t i = mModle->child_count(); i-- > 0;) world().destroy(mModle->child(i));
    // Without the table or a matching row the list is empty and the plain chest picture is used.
    const auto rows = tbox_h::inst ? tbox_h::inst->findByBoxId(boxid) : std::vector<const tbox_h::Record*>{};
    modle = kit::icon_button(mModle, rows.empty() ? "chest" : rows.front()->model, "chest", {160, 160}).button->game_object();
    cur_boxidx = type;
    std::vector<const HeroSD::Record*> heroes;
    const char* title = nullptr;
    // Types other than 0, 1 and 6 keep the title as it is and list no heroes.
    if (type == 0 || type == 6) title = "自选宝箱";
    else if (type == 1) title = "超级自选宝箱";
    if (title) {
        ModifyLanguage::get(mPanel.title->game_object())->SetLG(title);
        if (HeroSD::inst)
            for (const HeroSD::Record& h : HeroSD::inst->records)
                if (type == 1 ? h.superSelect == 1 : h.select == 1) heroes.push_back(&h);
    }
    // Six cards a row.
    for (size_t i = 0; i < heroes.size(); ++i) {
        // Columns are 150 apart and rows 205, centred on x = 0. Card 7 is column 1, row 1: x =
        // -375 + 150 = -225, y = 300 - 205 = 95.
        const engine::Vec2 at{-375.0f + 150.0f * float(i % 6), 300.0f - 205.0f * float(i / 6)};
        UIHeroSlot* card = UIHeroSlot::Make(pre_pos, "hero" + std::to_string(i), {140, 190}, at, 0, 0);
        card->SetData(*heroes[i]);
        // An id below 0 becomes 0, the value that OnOpen() reads as no choice.
        const uint32_t sid = uint32_t(std::max(heroes[i]->id, 0));
        GameObject* o = card->game_object();
        TouchDownEL::get(o)->onClick = [this, o, sid] { Set_effect(o, sid); };
        mCards.push_back(card);
    }
    page::show(this);
}

void Buy_active_alert6::Set_effect(GameObject* hh, uint32_t sid) {
    effect->set_active(true);
    cur_sid = sid;
    auto* from = hh ? hh->get_component<engine::ui::RectTransform>() : nullptr;
    auto* mark = effect->get_component<engine::ui::RectTransform>();
    // The position can be copied as it is because the mark and the cards are children of the same
    // pre_pos.
    if (from && mark) mark->set_anchored_position(from->anchored_position());
    // The first sibling is drawn first, which puts the mark behind the cards with just its rim
    // visible.
    effect->set_as_first_sibling();
}

void Buy_active_alert6::OnOpen() {
    if (cur_sid == 0) {
        MessageAlert::Show(LocalLanguage::L("请选择一个英雄"));
        return;
    }
    dashigethero req;
    req.sid = cur_sid;
    Servers::SendMsg(req);
}

// An error leaves the dialog open with the choice kept, so the player can try again. The reward
// popup and the shop are each optional: if one does not exist, the other steps still run.
void Buy_active_alert6::OnAnswer(const dashigethero::res& res) {
    if (res.error != 0) return;
    if (RecRewards* popup = RecRewards::inst) popup->Set(int(res.heroid), int(res.addCount));
    page::hide(this);
    if (UIdashiShop* shop = UIdashiShop::inst) shop->updateCoin(res.coin);
}
