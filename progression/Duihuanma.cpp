/*
 * Runs the code page and, nested inside it, the page of received items. Send passes the typed text
 * to the server, and OnAnswer either shows a refusal or hands the granted rewards to rec_rewards,
 * which fills the slots and books the items. The nested page is hidden whenever the outer one is
 * enabled, so an old result doesn't reappear.
 */
#include "progression/Duihuanma.h"

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "engine/log.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

void Duihuanma::awake() {
    engine::SingleInstance<Duihuanma>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 34);
    mPanel = kit::panel(root, "panel", "兑换码", {900, 760}, {0, 80}, {.close_hides = false});
    btn_Close = mPanel.close;
    btn_Close->on_click().add_listener([this] { page::hide(this); });
    kit::label(mPanel.content, "hint", "请输入兑换码", {760, 70}, {0, 200})->set_color(kit::palette::kInk);
    engine::ui::Image* field = widgets::image(mPanel.content, "mInputText", {760, 110}, {0, 70});
    field->set_sprite(progress::picture(root, kit::pictures::kRow));
    mInputText = field->game_object()->add_component<engine::ui::InputField>();
    engine::ui::Text* typed = kit::label(field->game_object(), "Text", "", {720, 90}, {}, kit::kBodySize, false);
    typed->set_color(kit::palette::kInk);
    mInputText->set_text_component(typed);
    mInputText->set_character_limit(kCodeLimit);
    btn_Sure = kit::labelled_button(mPanel.content, "btn_Sure", "兑换", {340, 110}, {0, -200}, kit::Tone::Reward, "redeem").button;
    btn_Sure->on_click().add_listener([this] { Send(); });

    rec_page = widgets::rect(root, "rec_page", {1080, 1920});
    kit::make_popup(rec_page, 38);
    kit::Panel rec = kit::panel(rec_page, "panel", "获得物品", {980, 1040}, {}, {.closable = false});
    for (size_t i = 0; i < f_heros.size(); ++i)
        f_heros[i] = progress::item_slot(rec.content, "f" + std::to_string(i), {-230.0f + 230.0f * float(i), 230});
    // Both rows are centred with a step of 230: x runs -230, 0, 230 above and -345, -115, 115, 345
    // here.
    for (size_t i = 0; i < s_heros.size(); ++i)
        s_heros[i] = progress::item_slot(rec.content, "s" + std::to_string(i), {-345.0f + 230.0f * float(i), -90});
    btn_rec_sure = kit::labelled_button(rec.content, "btn_rec_sure", "确定", {300, 110}, {0, -370}).button;
    btn_rec_sure->on_click().add_listener([this] { rec_page->set_active(false); });
    rec_page->set_active(false);

    // The handler goes through inst and not a captured this, so an answer that finds no page is
    // dropped.
    NetSession::On<rec_dhm::res>([](NetSession*, const rec_dhm::res& res) {
        if (inst) inst->OnAnswer(res);
    });
}

void Duihuanma::on_enable() {
    GameMain::mSecPage = true;
    rec_page->set_active(false);
    // The field is emptied without telling its listeners, as the player has typed nothing.
    mInputText->set_text_without_notify("");
}

void Duihuanma::on_disable() {
    GameMain::mSecPage = false;
    HideSlots();
}

// Back closes one layer at a time: the received-items page first if it is up, otherwise the whole
// page.
void Duihuanma::update() {
    if (!world().service<engine::ui::Input>().back_pressed()) return;
    if (rec_page->active_self()) rec_page->set_active(false);
    else page::hide(this);
}

void Duihuanma::Send() {
    const std::string& code = mInputText->text();
    if (code.empty()) {
        MessageAlert::Show("兑换码不能为空");
        return;
    }
    rec_dhm req;
    req.cdkey = code;
    Servers::SendMsg(req);
}

void Duihuanma::OnAnswer(const rec_dhm::res& res) {
    static constexpr const char* kRefusals[] = {"不存在的兑换码", "兑换码已过期", "该兑换码已被领取", "已被其他人领取完",
                                                "您已经领取过该组兑换码"};
    // The error is one-based and the table zero-based, so error 3 picks kRefusals[2]. Non-zero
    // codes outside 1 to 5 show nothing.
    if (res.error >= 1 && res.error <= 5) progress::toast(kRefusals[res.error - 1]);
    if (res.error == 0) rec_rewards(res.rewards);
}

// Maps a reward's index to its slot across the two arrays: 0 to 2 lie in f_heros, 3 to 6 in
// s_heros, so 5 gives s_heros[2]. From 7 on the result is null and the caller has to cope with it.
const progress::ItemSlot* Duihuanma::SlotAt(size_t a) const {
    if (a < f_heros.size()) return &f_heros[a];
    if (a < kShownItems) return &s_heros[a - f_heros.size()];
    return nullptr;
}

void Duihuanma::HideSlots() {
    for (const auto& s : f_heros) s.show(false);
    for (const auto& s : s_heros) s.show(false);
}

void Duihuanma::rec_rewards(const std::vector<rec_dhm::res::reward>& rewards) {
    rec_page->set_active(true);
    // Clears the last result first, or a shorter list would leave old items in the later slots.
    HideSlots();
    // Every reward the server granted is added; the first seven are shown.
    if (rewards.size() > kShownItems) Log::error("err:   res.rewardsCount outside");
    for (size_t a = 0; a < rewards.size(); ++a) {
        const auto& r = rewards[a];
        // Slots follow the index in the answer, so a skipped entry leaves its slot hidden and the
        // next ones don't move up.
        if (r.itemType == 0) continue;
        using progress::Gain;
        // Types other than 5 and 6 count as a hero, named by heroSid.
        const Gain gain = r.itemType == 5 ? Gain::coins : r.itemType == 6 ? Gain::keys : Gain::hero;
        progress::receive_item(SlotAt(a), gain, r.itemCount, r.heroSid);
    }
}
