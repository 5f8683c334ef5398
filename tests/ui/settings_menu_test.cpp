// The settings page (sound and music switches stored and restored, the language list, the back key) and
// the more-menu (each entry opening its page and sending its request, the red points, the redeem entry).
#include <gtest/gtest.h>

#include "core/app/GameMain.h"
#include "core/data/AccountLvl.h"
#include "core/protocol/RankMsg.h"
#include "core/text/LocalLanguage.h"
#include "core/text/LocalLanguageSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/prefs.h"
#include "tests/ui/ui_fixture.h"
#include "ui/common/Menupage.h"
#include "ui/common/SetPage.h"
#include "ui/common/UIselectbtns.h"

namespace {

// Drives the settings page and the more-menu through their buttons and checks what they store,
// show and send. The settings tests work on stored preferences and a small language table, with
// static audio and language state that outlives a single test. The menu tests put a recording fake
// behind Menupage::pages and read requests from the wire, so no real target page is needed.
// Buttons are mostly invoked directly, while the back key goes through the driver and needs frames
// to act.
class SettingsTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        LocalLanguage::mLocalLanguageType = 0;
        GameMain::mSecPage = false;
        auto* table = world.create("dbconfig")->add_component<LocalLanguageSD>();
        LocalLanguageSD::Record r;
        r.id = 1;
        r.chinese = "开启";
        r.english = "On";
        r.tw = "開啟";
        r.japanese = "オン";
        r.korean = "켜기";
        table->records.push_back(r);
        r.id = 2;
        r.chinese = "English";
        r.english = "English";
        table->records.push_back(r);
        // The index is built after both records are in the table, so that both can be looked up.
        table->IndexNames();
        set = world.create("SetPage")->add_component<SetPage>();
        // The page starts hidden, which is the state the start-up pass has to leave it in.
        set->game_object()->set_active(false);
    }
    void TearDown() override {
        // These statics outlive the fixture, and a later test would otherwise start in the
        // language chosen here.
        LocalLanguage::mLocalLanguageType = 0;
        GameMain::mSecPage = false;
        WidgetTest::TearDown();
    }

    engine::Prefs& prefs() { return world.prefs(); }
    // Reads the button's first child, where its label must sit.
    static std::string Label(engine::ui::Button* b) {
        return b->game_object()->child(0)->get_component<engine::ui::Text>()->text();
    }

    SetPage* set = nullptr;
};

TEST_F(SettingsTest, AFreshInstallKeepsBothOnAndWritesNothing) {
    // Both flags are set by hand, because an earlier test may have switched them off.
    AudioMgr::mMusicEnable = true;
    AudioMgr::SoundEnable = true;
    set->SetMusic_Sound();
    EXPECT_TRUE(AudioMgr::MusicEnable());
    EXPECT_TRUE(AudioMgr::SoundEnable);
    // A missing key therefore means that nothing was chosen yet, and the start-up pass must not
    // turn the default into a stored choice.
    EXPECT_FALSE(prefs().has(SetPage::kSoundKey));
    EXPECT_FALSE(prefs().has(SetPage::kMusicKey));
    EXPECT_FALSE(page::shown(set));
    EXPECT_FALSE(GameMain::mSecPage) << "the start-up pass shows and hides the page";
}

TEST_F(SettingsTest, StoredChoicesAreRestoredAtStartUp) {
    struct Case {
        int sound, music;
    };
    // All four combinations are tried, so swapped keys or one switch driving the other would show
    // up.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{0, 0}, Case{1, 1}}) {
        prefs().set_int(SetPage::kSoundKey, c.sound);
        prefs().set_int(SetPage::kMusicKey, c.music);
        set->SetMusic_Sound();
        EXPECT_EQ(AudioMgr::SoundEnable, c.sound == 1);
        EXPECT_EQ(AudioMgr::MusicEnable(), c.music == 1);
        EXPECT_EQ(set->S_btnSound->game_object()->get_component<engine::ui::Image>()->sprite(),
                  c.sound ? set->OpenImage : set->CloseImage);
    }
}

TEST_F(SettingsTest, TheSwitchesStoreEachTap) {
    page::show(set);
    step();
    set->S_btnMusic->on_click().invoke();
    EXPECT_FALSE(AudioMgr::MusicEnable());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().get_int(SetPage::kMusicKey, -1), 0);
    EXPECT_EQ(Label(set->S_btnMusic), "静音");
    set->S_btnMusic->on_click().invoke();
    EXPECT_TRUE(AudioMgr::MusicEnable());
    EXPECT_EQ(prefs().get_int(SetPage::kMusicKey, -1), 1);
    set->S_btnSound->on_click().invoke();
    EXPECT_FALSE(AudioMgr::SoundEnable);
    EXPECT_EQ(prefs().get_int(SetPage::kSoundKey, -1), 0);
}

TEST_F(SettingsTest, ALanguageRedrawsEveryBoundTextAndIsStored) {
    page::show(set);
    step();
    // Sound is switched on so that its label shows the text that the table translates to "On".
    set->SetSound(true);
    engine::ui::Text* elsewhere = world.create("label")->add_component<engine::ui::Text>();
    // This label is outside the settings page and bound to the same Chinese text, so it shows that
    // the redraw reaches every bound text and not just the page's own.
    elsewhere->game_object()->add_component<ModifyLanguage>(std::string("开启"))->RefreshText();
    set->S_btnLanguage->on_click().invoke();
    EXPECT_TRUE(set->mLanguagePage->active_self());
    EXPECT_FALSE(set->mSetPage->active_self());
    // Button 1 selects language type 1, for which the table's english text is used.
    set->mLanguageBtns[1]->on_click().invoke();
    EXPECT_EQ(LocalLanguage::mLocalLanguageType, 1);
    EXPECT_EQ(prefs().get_int(LocalLanguage::kPrefKey, -1), 1);
    EXPECT_EQ(elsewhere->text(), "On");
    EXPECT_EQ(Label(set->S_btnSound), "On");
    EXPECT_EQ(Label(set->S_btnLanguage), "English");
    EXPECT_TRUE(set->mSetPage->active_self());
    // The language that is current already is stored and applied again.
    prefs().delete_key(LocalLanguage::kPrefKey);
    // Deleting the key first means that only a fresh write can bring the value back, so choosing
    // the current language must not return early.
    set->mLanguageBtns[1]->on_click().invoke();
    EXPECT_EQ(prefs().get_int(LocalLanguage::kPrefKey, -1), 1);
}

TEST_F(SettingsTest, TheBackKeyLeavesTheListThenThePage) {
    page::show(set);
    EXPECT_TRUE(GameMain::mSecPage);
    step();
    set->S_btnLanguage->on_click().invoke();
    // The first press only closes the language list; the page itself goes with the second.
    driver.back();
    step();
    step();
    EXPECT_TRUE(page::shown(set));
    EXPECT_TRUE(set->mSetPage->active_self());
    driver.back();
    step();
    step();
    EXPECT_FALSE(page::shown(set));
    // The flag raised by page::show must be lowered again when the back key closes the page.
    EXPECT_FALSE(GameMain::mSecPage);
}

TEST_F(SettingsTest, TheRegionPanelTakesTheNoticeButtonsPlace) {
    set->SetTW_page(true);
    EXPECT_TRUE(set->mTw_page->active_self());
    EXPECT_FALSE(set->btn_guoneishow->active_self());
    // Switched back as well, since the panel and the button must always show opposite states.
    set->SetTW_page(false);
    EXPECT_FALSE(set->mTw_page->active_self());
    EXPECT_TRUE(set->btn_guoneishow->active_self());
}

// ---- more-menu ----

class MenuTest : public ui_test::WidgetTest {
protected:
    // The current page handler is saved before the fake replaces it, so that TearDown can put it
    // back. The menu is added to an inactive object and so starts hidden. The wire is cleared
    // last, after connecting, so that the tests see only their own requests.
    void SetUp() override {
        WidgetTest::SetUp();
        saved_pages = Menupage::pages.current();
        Menupage::pages.fill(fake);
        bar = world.create("UIselectbtns")->add_component<UIselectbtns>();
        set = world.create("SetPage")->add_component<SetPage>();
        set->game_object()->set_active(false);
        engine::GameObject* holder = world.create("Menupage");
        holder->set_active(false);
        menu = holder->add_component<Menupage>();
        connect();
        step();
        wire->sent.clear();
    }
    void TearDown() override {
        if (saved_pages) Menupage::pages.fill(*saved_pages);
        WidgetTest::TearDown();
    }

    void Open() {
        page::show(menu);
        step();
    }

    UIselectbtns* bar = nullptr;
    SetPage* set = nullptr;
    Menupage* menu = nullptr;
    // The pages above the menu: what it opens, counted.
    class MenuPages final : public Menupage::Pages {
    public:
        // Keeps a reference to the running test and writes into its members, so each test can read
        // the calls directly.
        explicit MenuPages(MenuTest& test) : test_(test) {}
        void show_page(Menupage::Entry e) override { test_.opened.push_back(e); }
        void tv_page_index(int i) override { test_.tv_index = i; }
        void hide_hero_overlays() override { ++test_.overlay_hides; }

    private:
        MenuTest& test_;
    };

    std::vector<Menupage::Entry> opened;
    int tv_index = -1;
    int overlay_hides = 0;
    MenuPages fake{*this};
    Menupage::Pages* saved_pages = nullptr;
};

TEST_F(MenuTest, EntriesOpenTheirPagesSendTheirRequestsAndClose) {
    using E = Menupage::Entry;
    // A pointer to member lets the table name a button without a menu object; it is applied to the
    // live menu in the loop. The sent column holds message ids, and entries with an empty list
    // must send nothing.
    struct Case {
        const char* what;
        engine::ui::Button* Menupage::*button;
        std::vector<E> pages;
        std::vector<uint32_t> sent;
        bool closes;
    };
    const Case cases[] = {
        {"versus ranking", &Menupage::DuizhanPM_btn, {E::PvpRank}, {128}, true},
        {"co-op ranking", &Menupage::XietongPM_btn, {E::PveRank}, {132}, true},
        {"replay TV", &Menupage::ZhiwuTV_btn, {E::ZhiwuTV}, {144}, true},
        {"battle history", &Menupage::ZhandouJL_btn, {E::Combatlog}, {}, true},
        {"notices", &Menupage::Qiandao_btn, {E::Notice}, {}, true},
        {"mail", &Menupage::mail_btn, {E::Mail}, {}, true},
        {"redeem code", &Menupage::duihuanma_btn, {E::Duihuanma}, {}, true},
        {"settings", &Menupage::Set_btn, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each entry closes the menu, so it is opened again for every case.
        Open();
        // Cleared after opening, so that only what the button itself causes is compared.
        opened.clear();
        wire->sent.clear();
        (menu->*c.button)->on_click().invoke();
        step();
        EXPECT_EQ(opened, c.pages);
        EXPECT_EQ(sent_ids(), c.sent);
        EXPECT_EQ(page::shown(menu), !c.closes);
    }
    // The settings entry reaches SetPage directly and not through the page handler, which is why
    // its list of pages above is empty.
    EXPECT_TRUE(page::shown(set)) << "the settings entry opens the settings page";
}

TEST_F(MenuTest, RequestsCarryTheLastVersionsAndTheAccountLevel) {
    auto* levels = world.create("AccountLvl")->add_component<AccountLvl>();
    // Each record's id is the experience from which its level holds. At 350 the record of 300
    // applies, level 4, and the TV page index is the level minus one, so 3.
    for (auto [exp, lvl] : {std::pair{0, 1}, std::pair{300, 4}}) {
        AccountLvl::Record r;
        r.id = exp;
        r.lvl = lvl;
        levels->records.push_back(r);
    }
    Playerdata::Exp = 0;
    Open();
    menu->ZhiwuTV_btn->on_click().invoke();
    Playerdata::Exp = 350;
    Open();
    menu->ZhiwuTV_btn->on_click().invoke();
    EXPECT_EQ(tv_index, 3);
    menu->mVersionPVP = 7;
    Open();
    menu->DuizhanPM_btn->on_click().invoke();
    step();
    const auto frames = net_test::split_frames(wire->sent);
    // The wire is not cleared between the taps, so the three frames stand in the order of the
    // taps. The count is asserted before they are indexed.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].body, (net_test::Bytes{0, 0})) << "account level 1: page 0";
    // The page number travels as two bytes with the low byte first, so page 3 is {3, 0}.
    EXPECT_EQ(frames[1].body, (net_test::Bytes{3, 0}));
    // The ranking request carries mVersionPVP as a single byte.
    EXPECT_EQ(frames[2].body, (net_test::Bytes{7}));
    // Exp is static and would change the level seen by later tests.
    Playerdata::Exp = 0;
}

TEST_F(MenuTest, OpeningClearsTheTopBarsMailPointAndTheMailEntryItsOwn) {
    // New mail marks both the top bar and the menu's mail entry. Opening the menu clears the first
    // mark, and only a tap on the entry clears the second.
    bar->RecNewMail();
    Open();
    EXPECT_EQ(overlay_hides, 1);
    EXPECT_FALSE(bar->mMailSmallredPoint->active_self());
    ASSERT_NE(bar->mMailSmallredPoint2, nullptr);
    EXPECT_TRUE(bar->mMailSmallredPoint2->active_self());
    menu->mail_btn->on_click().invoke();
    EXPECT_FALSE(bar->mMailSmallredPoint2->active_self());
}

TEST_F(MenuTest, TheRedeemEntryFollowsTheGiftCodeAndChannelTwoKeepsTheMenuForNotices) {
    struct Bridge : channel {};
    auto* bridge = world.create("channel")->add_component<Bridge>();
    // A gift_code of 1 hides the entry and 0 shows it. Going back to 1 checks that an entry
    // already shown is hidden again.
    for (int gift : {1, 0, 1}) {
        // Set before opening, because the entry's visibility is decided when the menu opens.
        bridge->cur_config.gift_code = gift;
        Open();
        EXPECT_EQ(menu->duihuanma_btn->game_object()->active_self(), gift != 1) << gift;
        // Hidden so that the next round opens the menu anew instead of showing one that is already
        // up.
        page::hide(menu);
    }
    channel::channelId = 2;
    Open();
    opened.clear();
    // On channel 2 the notice entry neither asks the handler for a page nor closes the menu,
    // unlike in the table of entries above.
    menu->Qiandao_btn->on_click().invoke();
    EXPECT_TRUE(page::shown(menu));
    EXPECT_TRUE(opened.empty());
    driver.back();
    step();
    step();
    EXPECT_FALSE(page::shown(menu)) << "the back key closes the menu";
}

}  // namespace
