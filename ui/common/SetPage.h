// The settings page: music and sound switches kept in the stored preferences, the language list, the
// platform's customer-service and notice pages and the game's pages on outside social services; on channel
// 2 a region-specific panel takes the notice button's place.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/single_instance.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class SetPage : public engine::SingleInstance<SetPage> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    static constexpr std::string_view kSoundKey = "zelvos_set_sound";
    static constexpr std::string_view kMusicKey = "zelvos_set_music";
    static constexpr int kLanguages = 5;
    // The language labels by number (Chinese source texts, shown translated).
    static constexpr std::array<const char*, kLanguages> kLanguageLabels = {"简体中文", "English", "繁体中文", "日文", "韩文"};

    engine::GameObject* mSetPage = nullptr;
    engine::GameObject* mLanguagePage = nullptr;
    // The switches: each has its label as first child, and shows OpenImage or CloseImage.
    engine::ui::Button* S_btnMusic = nullptr;
    engine::ui::Button* S_btnSound = nullptr;
    // Its first child names the current language.
    engine::ui::Button* S_btnLanguage = nullptr;
    // The account button; nothing wires it.
    engine::ui::Button* S_btnZhanghao = nullptr;
    engine::ui::Button* S_btnClose = nullptr;
    // The language buttons by number, and the list's back button.
    std::array<engine::ui::Button*, kLanguages> mLanguageBtns{};
    engine::ui::Button* L_btnClose = nullptr;
    SpriteRef OpenImage, CloseImage;
    engine::GameObject* mTw_page = nullptr;
    engine::ui::Button* btn_twitter = nullptr;
    engine::ui::Button* btn_discord = nullptr;
    engine::ui::Button* btn_facebook = nullptr;
    engine::ui::Button* btn_service = nullptr;
    engine::ui::Button* btn_huiyuan = nullptr;
    engine::GameObject* btn_guoneishow = nullptr;

    // The addresses of the social links (settings of the build).
    std::string mTwitterUrl = "https://twitter.com/";
    std::string mDiscordUrl = "https://discord.gg/";
    std::string mFacebookPage = "0";
    // How many times the stored settings were applied.
    int applied = 0;

    // At start-up: the stored sound and music choices applied; a key never stored leaves its switch on.
    void SetMusic_Sound();
    void SetSound(bool ison);
    void SetMusic(bool ison);
    // true shows mTw_page and hides btn_guoneishow; false the other way round.
    void SetTW_page(bool isTW);
    // A language button: the language set, stored and told to the platform, every bound text translated.
    void ChooseLanguage(int number);
    // The Facebook app's address of the page.
    std::string FacebookLink() const { return "fb://page/" + mFacebookPage; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void Build();
    void ShowSwitch(engine::ui::Button* button, bool on);
    void ShowMain();
    void BindLanguageLabel();
};
