/*
 * Builds and drives a two-step dialog for creating a battle room. Make creates the widgets, wires
 * the buttons and leaves the dialog hidden; Open shows it. Picking a mode stores curType and lays
 * the second step over the first, where the level and the words are set. The send button hands the
 * mode to create_room, which the dialog's owner supplies.
 */
#include "social/ConversationSelectRoom.h"

#include <algorithm>

#include "engine/resources.h"
#include "engine/world.h"
#include "social/ChatLines.h"
#include "ui/common/AudioMgr.h"
#include "social/PagePanel.h"
#include "ui/common/Widgets.h"
#include "core/text/ModifyLanguage.h"

using engine::GameObject;

ConversationSelectRoom* ConversationSelectRoom::Make(GameObject* parent, std::string name, int sort_order) {
    GameObject* root = parent->world().create(std::move(name), parent);
    auto* d = root->add_component<ConversationSelectRoom>();
    d->popup = kit::make_popup(root, sort_order);
    kit::Panel panel = kit::panel(root, "panel", "创建房间", {860, 820}, {}, {true, false, true});
    d->btn_Close = panel.close;
    GameObject* body = panel.content;
    d->btn_Duizhan = kit::labelled_button(body, "btn_Duizhan", "对战模式", {360, 150}, {-200, 150}, kit::Tone::Action, "arena").button;
    d->btn_Xietong = kit::labelled_button(body, "btn_Xietong", "协同模式", {360, 150}, {200, 150}, kit::Tone::Info, "coop").button;
    kit::label(body, "hint", "选择模式", {700, 60}, {0, 20}, kit::kSmallSize);

    // The second step, over the first.
    d->SetLvlPage = widgets::rect(body, "SetLvlPage", {800, 660}, {0, -20});
    // This background is as large as the second step and drawn before its other widgets, so it
    // lies behind them and over the mode buttons.
    widgets::image(d->SetLvlPage, "bg", {800, 660}, {}, kit::palette::kCream);
    // Made without a picture; OpenLvlPage loads the one for the chosen mode.
    d->left_icon = widgets::image(d->SetLvlPage, "left_icon", {110, 110}, {-300, 240});
    d->left_name = kit::label(d->SetLvlPage, "left_name", "对战模式", {400, 60}, {-40, 240});
    d->btn_close = kit::icon_button(d->SetLvlPage, "btn_close", "back", {90, 90}, {330, 240}).button;
    kit::label(d->SetLvlPage, "lvl_label", "最低等级", {260, 56}, {-230, 110}, kit::kBodySize);
    d->btn_left = kit::labelled_button(d->SetLvlPage, "btn_left", "-", {90, 90}, {-20, 110}, kit::Tone::Info).button;
    d->Lvl_text = widgets::text(d->SetLvlPage, "Lvl_text", "Lv.1", {160, 70}, {110, 110}, kit::kBodySize);
    d->Lvl_text->set_color(kit::palette::kInk);
    d->btn_right = kit::labelled_button(d->SetLvlPage, "btn_right", "+", {90, 90}, {240, 110}, kit::Tone::Info).button;
    d->InputText = social_ui::input_field(d->SetLvlPage, "InputText", {700, 96}, {0, -40}, chat::kMaxWordsChars);
    kit::label(d->SetLvlPage, "words_label", "邀请的话", {700, 50}, {0, 36}, kit::kSmallSize);
    d->btn_send = kit::labelled_button(d->SetLvlPage, "btn_send", "创建房间", {420, 110}, {0, -220}, kit::Tone::Action, "plus").button;
    d->SetLvlPage->set_active(false);

    d->btn_Duizhan->on_click().add_listener([d] {
        AudioMgr::Click();
        d->OpenLvlPage(0);
    });
    d->btn_Xietong->on_click().add_listener([d] {
        AudioMgr::Click();
        d->OpenLvlPage(1);
    });
    d->btn_left->on_click().add_listener([d] { d->StepLvl(false); });
    d->btn_right->on_click().add_listener([d] { d->StepLvl(true); });
    // Differs from btn_Close by one capital: this one goes back to the mode choice, while
    // btn_Close hides the whole dialog.
    d->btn_close->on_click().add_listener([d] {
        AudioMgr::Click();
        d->SetLvlPage->set_active(false);
    });
    d->btn_Close->on_click().add_listener([d] {
        AudioMgr::Click();
        d->game_object()->set_active(false);
    });
    d->btn_send->on_click().add_listener([d] {
        AudioMgr::Click();
        // Only the mode is passed on. The level and the words stay in Setlvl and Words(), and the
        // dialog does not hide itself here.
        if (d->create_room) d->create_room(d->curType);
    });
    root->set_active(false);
    return d;
}

void ConversationSelectRoom::Open(const GameObject* opener) { kit::open_popup(popup, opener); }

// Runs whenever the dialog becomes active, so it starts again at the mode choice. Setlvl is not
// reset: the level picked last time stays, in step with its text.
void ConversationSelectRoom::on_enable() {
    if (InputText) InputText->set_text("");
    if (SetLvlPage) SetLvlPage->set_active(false);
}

void ConversationSelectRoom::OpenLvlPage(int type) {
    curType = type;
    if (SetLvlPage) SetLvlPage->set_active(true);
    if (left_icon)
        left_icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(type == 0 ? "arena" : "coop")));
    if (left_name && left_name->game_object()) {
        // The title is changed through its ModifyLanguage component and not as raw text; a label
        // without one keeps its words.
        if (auto* m = left_name->game_object()->get_component<ModifyLanguage>()) m->SetLG(type == 0 ? "对战模式" : "协同模式");
    }
}

void ConversationSelectRoom::StepLvl(bool up) {
    // Steps past an end have no effect: at 20, up gives 21 and is clamped to 20; at 1, down gives
    // 0 and becomes 1.
    Setlvl = std::clamp(Setlvl + (up ? 1 : -1), kMinLvl, kMaxLvl);
    if (Lvl_text) Lvl_text->set_text("Lv." + std::to_string(Setlvl));
}
