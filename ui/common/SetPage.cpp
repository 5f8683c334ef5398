/*
 * Builds the settings panel and the language panel under one object and shows one of them at a
 * time. A sound or music switch passes its new value to AudioMgr, redraws itself and stores the
 * value in the preferences; SetMusic_Sound later reads those values back and applies them through
 * the same setters. Choosing a language returns to the settings panel, refreshes the texts and
 * then updates the language button. Notices, service and membership go to the channel object when
 * it is alive, and the page sets GameMain::mSecPage while it is enabled.
 */
#include "ui/common/SetPage.h"

#include "core/app/GameMain.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;
using engine::Log;

namespace {

void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

void store(engine::World& world, std::string_view key, bool on) {
    engine::Prefs& prefs = world.prefs();
    prefs.set_int(key, on ? 1 : 0);
    // Preferences without a file keep the value in memory only.
    if (!prefs.file().empty()) prefs.save();
}

channel* bridge() { return channel::inst && channel::inst->alive() ? channel::inst : nullptr; }

}  // namespace

void SetPage::awake() {
    engine::SingleInstance<SetPage>::awake();
    Build();
}

namespace {

// A switch of the settings panel: a label at the left, the switch picture (the button) at the right with
// its state word as its first child, placed left of the picture.
engine::ui::Button* switch_row(GameObject* panel, const char* name, const char* label, float y) {
    GameObject* row = widgets::rect(panel, std::string(name) + "_row", {780, 110}, {0, y});
    kit::label(row, "label", label, {420, 100}, {-180, 0})->set_alignment(engine::ui::Alignment::MiddleLeft);
    engine::ui::Image* picture = widgets::image(row, name, {160, 80}, {300, 0});
    auto* button = picture->game_object()->add_component<engine::ui::Button>();
    engine::ui::Text* state = kit::label(picture->game_object(), "state", "开启", {180, 80}, {-190, 0}, kit::kSmallSize);
    state->set_alignment(engine::ui::Alignment::MiddleRight);
    state->set_color(kit::palette::kSoil);
    return button;
}

}  // namespace

// Parts that are already set are kept and only missing ones are created; the listeners are added
// afterwards to both. The switch pictures come first because ShowSwitch needs them when the rows
// are drawn.
void SetPage::Build() {
    GameObject* root = game_object();
    kit::make_popup(root, 40);
    auto& resources = world().service<engine::Resources>();
    for (auto [ref, path] : {std::pair{&OpenImage, kit::pictures::kSwitchOn}, std::pair{&CloseImage, kit::pictures::kSwitchOff}}) {
        if (*ref) continue;
        *ref = resources.load<engine::Sprite>(path);
        // If the picture cannot be loaded, a sprite carrying only its path and size stands in, so
        // the switch still has a non-null image for both states.
        if (!*ref) *ref = std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {160, 80}, {}});
    }
    kit::PanelOptions keep_open;
    // The two close buttons do different things: the settings one deactivates the whole page,
    // while the language one only goes back to the settings panel.
    keep_open.close_hides = false;
    if (!mSetPage) {
        kit::Panel panel = kit::panel(root, "mSetPage", "设置", {900, 940}, {}, keep_open);
        mSetPage = panel.root;
        S_btnClose = panel.close;
    }
    if (!mLanguagePage) {
        kit::Panel panel = kit::panel(root, "mLanguagePage", "语言", {900, 1000}, {}, keep_open);
        mLanguagePage = panel.root;
        L_btnClose = panel.close;
    }
    if (!S_btnMusic) S_btnMusic = switch_row(mSetPage, "S_btnMusic", "音乐", 280);
    if (!S_btnSound) S_btnSound = switch_row(mSetPage, "S_btnSound", "音效", 160);
    ShowSwitch(S_btnMusic, AudioMgr::MusicEnable());
    ShowSwitch(S_btnSound, AudioMgr::SoundEnable);
    if (!S_btnLanguage) {
        GameObject* row = widgets::rect(mSetPage, "language_row", {780, 110}, {0, 40});
        kit::label(row, "label", "语言", {300, 100}, {-240, 0})->set_alignment(engine::ui::Alignment::MiddleLeft);
        S_btnLanguage = kit::labelled_button(row, "S_btnLanguage", kLanguageLabels[0], {420, 104}, {180, 0}, kit::Tone::Info,
                                             "language").button;
    }
    // Nothing wires the account button yet: shown, but grey.
    if (!S_btnZhanghao) {
        kit::LabelButton account = kit::labelled_button(mSetPage, "S_btnZhanghao", "账号", {780, 104}, {0, -80}, kit::Tone::Action, "account");
        kit::set_inert(account, true);
        S_btnZhanghao = account.button;
    }
    static constexpr const char* kNames[] = {"L_btnChinese", "L_btnEnglish", "L_btnTw", "L_btnJapanese", "L_btnKorean"};
    // The five buttons go down in steps of 140, from 250 to -310. Their index is the language
    // number passed to ChooseLanguage, so names and labels must keep the same order.
    for (int i = 0; i < kLanguages; ++i)
        if (!mLanguageBtns[size_t(i)])
            mLanguageBtns[size_t(i)] = kit::labelled_button(mLanguagePage, kNames[i], kLanguageLabels[size_t(i)], {600, 110},
                                                            {0, 250.0f - 140.0f * float(i)}, kit::Tone::Info).button;
    if (!mTw_page) {
        mTw_page = widgets::rect(mSetPage, "mTw_page", {780, 150}, {0, -210});
        btn_twitter = kit::icon_button(mTw_page, "btn_twitter", "link", {130, 130}, {-220, 0}).button;
        btn_discord = kit::icon_button(mTw_page, "btn_discord", "community", {130, 130}, {0, 0}).button;
        btn_facebook = kit::icon_button(mTw_page, "btn_facebook", "page", {130, 130}, {220, 0}).button;
        // The link row starts hidden and the notice button visible. They take up the same part of
        // the panel, and SetTW_page swaps them.
        mTw_page->set_active(false);
    }
    if (!btn_guoneishow)
        btn_guoneishow = kit::labelled_button(mSetPage, "btn_guoneishow", "公告", {780, 104}, {0, -200}, kit::Tone::Action, "notice")
                             .button->game_object();
    if (!btn_service) btn_service = kit::labelled_button(mSetPage, "btn_service", "客服", {380, 104}, {-200, -340}, kit::Tone::Action, "service").button;
    if (!btn_huiyuan) btn_huiyuan = kit::labelled_button(mSetPage, "btn_huiyuan", "会员", {380, 104}, {200, -340}, kit::Tone::Reward, "member").button;
    mLanguagePage->set_active(false);

    S_btnMusic->on_click().add_listener([this] {
        AudioMgr::Click();
        // The new value is the opposite of what AudioMgr holds at the click, not of what the
        // picture shows.
        SetMusic(!AudioMgr::MusicEnable());
    });
    S_btnSound->on_click().add_listener([this] {
        AudioMgr::Click();
        SetSound(!AudioMgr::SoundEnable);
    });
    S_btnLanguage->on_click().add_listener([this] {
        AudioMgr::Click();
        shown(mSetPage, false);
        shown(mLanguagePage, true);
    });
    S_btnClose->on_click().add_listener([this] {
        AudioMgr::Click();
        game_object()->set_active(false);
    });
    // The index is captured by value, so each button keeps its own language number after the loop
    // ends.
    for (int i = 0; i < kLanguages; ++i)
        mLanguageBtns[size_t(i)]->on_click().add_listener([this, i] { ChooseLanguage(i); });
    L_btnClose->on_click().add_listener([this] {
        AudioMgr::Click();
        ShowMain();
    });
    if (auto* b = btn_guoneishow->get_component<engine::ui::Button>())
        b->on_click().add_listener([] {
            if (channel* c = bridge()) c->showServiceNotice();
        });
    // The listener keeps a pointer to the address member and reads it at the click, so an address
    // assigned after Build is the one opened. The pointed-to string must outlive the listener,
    // which holds for members of this page.
    auto open = [this](const std::string* url) {
        return [this, url] { world().service<engine::Platform>().open_url(*url); };
    };
    if (btn_twitter) btn_twitter->on_click().add_listener(open(&mTwitterUrl));
    if (btn_discord) btn_discord->on_click().add_listener(open(&mDiscordUrl));
    if (btn_facebook)
        btn_facebook->on_click().add_listener([this] { world().service<engine::Platform>().open_url(FacebookLink()); });
    btn_service->on_click().add_listener([] {
        if (channel* c = bridge()) c->service();
    });
    // The page closes even when there is no live channel object to call.
    btn_huiyuan->on_click().add_listener([this] {
        if (channel* c = bridge()) c->quenbay();
        game_object()->set_active(false);
    });
}

void SetPage::ShowMain() {
    shown(mSetPage, true);
    shown(mLanguagePage, false);
}

// The state word is looked up as the first child of the switch, which is how switch_row builds it.
// Another child placed before it would receive the text instead.
void SetPage::ShowSwitch(engine::ui::Button* button, bool on) {
    if (!button || !button->alive()) return;
    GameObject* o = button->game_object();
    if (o->child_count() > 0)
        if (ModifyLanguage* lg = ModifyLanguage::get(o->child(0))) lg->SetLG(on ? "开启" : "静音");
    if (auto* image = o->get_component<engine::ui::Image>()) image->set_sprite(on ? OpenImage : CloseImage);
}

// The order is apply, redraw, store, so the setting, the picture and the saved value agree after
// one call. SetMusic follows the same steps.
void SetPage::SetSound(bool ison) {
    AudioMgr::SoundEnable = ison;
    ShowSwitch(S_btnSound, ison);
    store(world(), kSoundKey, ison);
    Log::info(ison ? "开启音效" : "关闭音效");
}

void SetPage::SetMusic(bool ison) {
    AudioMgr::MusicEnable(ison);
    ShowSwitch(S_btnMusic, ison);
    store(world(), kMusicKey, ison);
    Log::info(ison ? "开启音乐" : "关闭音乐");
}

// Applies the stored settings while the page is briefly active. A key that was never stored leaves
// the current AudioMgr value alone; a stored 1 means on and any other number means off. The
// setters write the value back, so a stored 5 becomes 0.
void SetPage::SetMusic_Sound() {
    ++applied;
    // Enabling sets mSecPage and the deactivation at the end clears it again, so a page that was
    // open before this call ends up closed.
    game_object()->set_active(true);
    const engine::Prefs& prefs = world().prefs();
    if (prefs.has(kSoundKey)) SetSound(prefs.get_int(kSoundKey) == 1);
    if (prefs.has(kMusicKey)) SetMusic(prefs.get_int(kMusicKey) == 1);
    game_object()->set_active(false);
}

void SetPage::SetTW_page(bool isTW) {
    shown(mTw_page, isTW);
    shown(btn_guoneishow, !isTW);
}

void SetPage::ChooseLanguage(int number) {
    // Numbers outside the language list are ignored before anything changes, without a click
    // sound.
    if (number < 0 || number >= kLanguages) return;
    AudioMgr::Click();
    ShowMain();
    LocalLanguage::ModifyStaticText(number);
    ModifyLanguage::RefreshAll();
    // The label is bound last because it reads the current language type, which has to be the one
    // in force after the switch.
    BindLanguageLabel();
}

void SetPage::BindLanguageLabel() {
    const int current = LocalLanguage::mLocalLanguageType;
    // A language type outside the list, or a missing button, leaves the label as it was.
    if (current < 0 || current >= kLanguages || !S_btnLanguage) return;
    GameObject* o = S_btnLanguage->game_object();
    if (o->child_count() > 0)
        if (ModifyLanguage* lg = ModifyLanguage::get(o->child(0))) lg->SetLG(kLanguageLabels[size_t(current)]);
}

void SetPage::on_enable() {
    GameMain::mSecPage = true;
    // A page closed while the language panel was up opens again on the settings panel.
    ShowMain();
    Log::info("SETPAGE", LocalLanguage::mLocalLanguageType);
    BindLanguageLabel();
}

void SetPage::on_disable() { GameMain::mSecPage = false; }

void SetPage::update() {
    if (!world().service<engine::ui::Input>().back_pressed()) return;
    // Back goes one level at a time: from the language panel to the settings panel, and from there
    // it closes the page.
    if (mLanguagePage && mLanguagePage->alive() && mLanguagePage->active_self())
        ShowMain();
    else
        game_object()->set_active(false);
}
