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

using engine::GameObject;
using engine::Log;

namespace {

void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

void store(engine::World& world, std::string_view key, bool on) {
    engine::Prefs& prefs = world.prefs();
    prefs.set_int(key, on ? 1 : 0);
    if (!prefs.file().empty()) prefs.save();
}

channel* bridge() { return channel::inst && channel::inst->alive() ? channel::inst : nullptr; }

}  // namespace

void SetPage::awake() {
    engine::SingleInstance<SetPage>::awake();
    Build();
}

void SetPage::Build() {
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 40);
    auto& resources = world().service<engine::Resources>();
    for (auto [ref, path] : {std::pair{&OpenImage, "ui/set/open"}, std::pair{&CloseImage, "ui/set/close"}}) {
        if (*ref) continue;
        *ref = resources.load<engine::Sprite>(path);
        if (!*ref) *ref = std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {64, 64}, {}});
    }
    if (!mSetPage) mSetPage = widgets::rect(root, "mSetPage", {900, 1200});
    if (!mLanguagePage) mLanguagePage = widgets::rect(root, "mLanguagePage", {900, 1200});
    if (!S_btnMusic) S_btnMusic = widgets::button(mSetPage, "S_btnMusic", "开启", {300, 100}, {150, 350});
    if (!S_btnSound) S_btnSound = widgets::button(mSetPage, "S_btnSound", "开启", {300, 100}, {150, 220});
    if (!S_btnLanguage) S_btnLanguage = widgets::button(mSetPage, "S_btnLanguage", kLanguageLabels[0], {300, 100}, {150, 90});
    if (!S_btnZhanghao) S_btnZhanghao = widgets::button(mSetPage, "S_btnZhanghao", "账号", {300, 100}, {150, -40});
    if (!S_btnClose) S_btnClose = widgets::button(mSetPage, "S_btnClose", "", {90, 90}, {400, 550});
    static constexpr const char* kNames[] = {"L_btnChinese", "L_btnEnglish", "L_btnTw", "L_btnJapanese", "L_btnKorean"};
    for (int i = 0; i < kLanguages; ++i)
        if (!mLanguageBtns[size_t(i)])
            mLanguageBtns[size_t(i)] = widgets::button(mLanguagePage, kNames[i], kLanguageLabels[size_t(i)], {400, 100},
                                                       {0, 350.0f - 130.0f * float(i)});
    if (!L_btnClose) L_btnClose = widgets::button(mLanguagePage, "L_btnClose", "", {90, 90}, {400, 550});
    if (!mTw_page) {
        mTw_page = widgets::rect(mSetPage, "mTw_page", {800, 200}, {0, -300});
        btn_twitter = widgets::button(mTw_page, "btn_twitter", "", {120, 120}, {-200, 0});
        btn_discord = widgets::button(mTw_page, "btn_discord", "", {120, 120}, {0, 0});
        btn_facebook = widgets::button(mTw_page, "btn_facebook", "", {120, 120}, {200, 0});
        mTw_page->set_active(false);
    }
    if (!btn_service) btn_service = widgets::button(mSetPage, "btn_service", "客服", {300, 100}, {-250, -450});
    if (!btn_huiyuan) btn_huiyuan = widgets::button(mSetPage, "btn_huiyuan", "会员", {300, 100}, {250, -450});
    if (!btn_guoneishow) btn_guoneishow = widgets::button(mSetPage, "btn_guoneishow", "公告", {300, 100}, {0, -300})->game_object();
    mLanguagePage->set_active(false);

    S_btnMusic->on_click().add_listener([this] {
        AudioMgr::Click();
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
    btn_huiyuan->on_click().add_listener([this] {
        if (channel* c = bridge()) c->quenbay();
        game_object()->set_active(false);
    });
}

void SetPage::ShowMain() {
    shown(mSetPage, true);
    shown(mLanguagePage, false);
}

void SetPage::ShowSwitch(engine::ui::Button* button, bool on) {
    if (!button || !button->alive()) return;
    GameObject* o = button->game_object();
    if (o->child_count() > 0)
        if (ModifyLanguage* lg = ModifyLanguage::get(o->child(0))) lg->SetLG(on ? "开启" : "静音");
    if (auto* image = o->get_component<engine::ui::Image>()) image->set_sprite(on ? OpenImage : CloseImage);
}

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

void SetPage::SetMusic_Sound() {
    ++applied;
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
    if (number < 0 || number >= kLanguages) return;
    AudioMgr::Click();
    ShowMain();
    LocalLanguage::ModifyStaticText(number);
    ModifyLanguage::RefreshAll();
    BindLanguageLabel();
}

void SetPage::BindLanguageLabel() {
    const int current = LocalLanguage::mLocalLanguageType;
    if (current < 0 || current >= kLanguages || !S_btnLanguage) return;
    GameObject* o = S_btnLanguage->game_object();
    if (o->child_count() > 0)
        if (ModifyLanguage* lg = ModifyLanguage::get(o->child(0))) lg->SetLG(kLanguageLabels[size_t(current)]);
}

void SetPage::on_enable() {
    GameMain::mSecPage = true;
    ShowMain();
    Log::info("SETPAGE", LocalLanguage::mLocalLanguageType);
    BindLanguageLabel();
}

void SetPage::on_disable() { GameMain::mSecPage = false; }

void SetPage::update() {
    if (!world().service<engine::ui::Input>().back_pressed()) return;
    if (mLanguagePage && mLanguagePage->alive() && mLanguagePage->active_self())
        ShowMain();
    else
        game_object()->set_active(false);
}
