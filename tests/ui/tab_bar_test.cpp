// The tab and currency bars: the wallet's set, add and text forms, the tabs and the pages they move, the
// shop badge and the mail red points.
#include <gtest/gtest.h>

#include <climits>

#include "core/app/GameMain.h"
#include "tests/ui/ui_fixture.h"
#include "ui/common/Menupage.h"
#include "ui/common/UIselectbtns.h"

namespace {

// The pages above the bar as the tests see them: the calls counted, the shop content a plain position.
class TabBarPages final : public UIselectbtns::Pages {
public:
    // The overrides with a fixed return or an empty body belong to calls no test here asserts on;
    // the counters and plain fields below are the ones the tests read or preset.
    void prepare_shop() override {}
    uint32_t shop_version() override { return 0; }
    void refresh_lobby_team() override { ++lobby_refreshes; }
    void hero_red_points() override { ++recounts; }
    void hide_tab_overlays() override { ++overlay_hides; }
    engine::Vec3 shop_content_position() override { return content; }
    // Keeps both the position and a count, because a move to the same place would leave content
    // unchanged and only the count would show it.
    void place_shop_content(engine::Vec3 p) override {
        content = p;
        ++placed;
    }
    float shop_coin_section_y() override { return 0; }
    float shop_content_height() override { return content_height; }
    int shop_key_points() override { return key_points; }
    void show_profile() override {}

    int lobby_refreshes = 0, recounts = 0, overlay_hides = 0, placed = 0, key_points = 0;
    engine::Vec3 content{0, 0, 0};
    float content_height = 0;
};

// Puts a tab bar with its pages in a test world and swaps the shared Pages provider for the fake.
// Playerdata and UIselectbtns::pages are static and outlast a test, so SetUp and TearDown both
// zero the coins and keys, and the provider is saved and put back.
class TabBarTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Playerdata::Coins = 0;
        Playerdata::Keys = 0;
        saved_pages = UIselectbtns::pages.current();
        // Filled before the bar is created, so the bar finds the fake from its first call. The
        // slot refers to this very object: the tests see the bar's calls through the fake's
        // counters.
        UIselectbtns::pages.fill(fake);
        // The main object holds FromPageTo; it is never started here.
        engine::GameObject* holder = world.create("GameMain");
        // The order counts: the holder is switched off before GameMain is added, so the component
        // never sits on an active object.
        holder->set_active(false);
        game = holder->add_component<GameMain>();
        bar = world.create("UIselectbtns")->add_component<UIselectbtns>();
        for (int i = 0; i < UIselectbtns::kTabs; ++i) {
            pages[i] = world.create("page" + std::to_string(i + 1));
            // Tabs are numbered from 1 and the arrays from 0, so tab 1 is pages[0]. Just the
            // kFight page starts active, which matches the tab the bar opens on.
            pages[i]->set_active(i + 1 == UIselectbtns::kFight);
            bar->mTabPages[size_t(i)] = pages[i];
        }
        // The first frame runs after the provider, GameMain and every page slot are in place.
        step();
    }
    void TearDown() override {
        // The earlier provider goes back while the fixture is still alive, since the fake is a
        // member and is destroyed with it.
        if (saved_pages) UIselectbtns::pages.fill(*saved_pages);
        Playerdata::Coins = 0;
        Playerdata::Keys = 0;
        WidgetTest::TearDown();
    }

    UIselectbtns* bar = nullptr;
    GameMain* game = nullptr;
    engine::GameObject* pages[UIselectbtns::kTabs] = {};
    TabBarPages fake;
    UIselectbtns::Pages* saved_pages = nullptr;
    // Short names for the fake's counters. They have to be declared after fake, because members
    // are initialised in the order they are declared.
    int& recounts = fake.recounts;
    int& overlay_hides = fake.overlay_hides;
};

// The cases run in order on one bar and build on each other: 200 set, 50 spent gives 150, 25
// gained gives 175. Moving or removing a row changes what the later rows must expect.
TEST_F(TabBarTest, CoinsAndDiamondsBySetAddAndText) {
    struct Case {
        const char* what;
        std::function<bool(UIselectbtns&)> call;  // false when the call reports a failure
        int coins, keys;
        // Held apart from the number because the text form shows the string as it came: "0042"
        // stores 42 and still shows "0042".
        const char* coinsShown;
        const char* keysShown;
        // How often this one call has the hero red points counted again. The Set and Add forms for
        // coins do it once; coins as text and every diamond form do not.
        int recounts;
        bool ok;
    };
    // Wraps the Set and Add forms, whose result is not looked at, so that they share the bool
    // signature of the text forms and count as successful.
    auto ok = [](auto fn) { return [fn](UIselectbtns& b) { fn(b); return true; }; };
    // A value above INT_MAX is clamped in the number but not in the text: "3000000000" stores
    // 2147483647 and shows 3000000000. Rejected text leaves both number and display as the row
    // before left them, which is why those rows repeat the earlier values.
    const Case cases[] = {
        {"set coins", ok([](UIselectbtns& b) { b.RefreshCoins(wallet::Set{200}); }), 200, 0, "200", "", 1, true},
        {"a spend", ok([](UIselectbtns& b) { b.RefreshCoins(wallet::Add{-50}); }), 150, 0, "150", "", 1, true},
        {"a gain", ok([](UIselectbtns& b) { b.RefreshCoins(wallet::Add{25}); }), 175, 0, "175", "", 1, true},
        {"coins as text keep the text", [](UIselectbtns& b) { return b.RefreshCoins(std::string_view("0042")); },
         42, 0, "0042", "", 0, true},
        {"a u32 above the signed range parses", [](UIselectbtns& b) { return b.RefreshCoins(std::string_view("3000000000")); },
         INT_MAX, 0, "3000000000", "", 0, true},
        {"coins text that is no number", [](UIselectbtns& b) { return b.RefreshCoins(std::string_view("12a")); },
         INT_MAX, 0, "3000000000", "", 0, false},
        {"empty coins text", [](UIselectbtns& b) { return b.RefreshCoins(std::string_view("")); },
         INT_MAX, 0, "3000000000", "", 0, false},
        {"set diamonds", ok([](UIselectbtns& b) { b.RefreshDiamonds(wallet::Set{30}); }), INT_MAX, 30, "3000000000", "30", 0, true},
        {"add diamonds", ok([](UIselectbtns& b) { b.RefreshDiamonds(wallet::Add{5}); }), INT_MAX, 35, "3000000000", "35", 0, true},
        {"diamonds as text", [](UIselectbtns& b) { return b.RefreshDiamonds(std::string_view("+7")); },
         INT_MAX, 7, "3000000000", "+7", 0, true},
        {"diamond text that is no number changes nothing",
         [](UIselectbtns& b) { return b.RefreshDiamonds(std::string_view("seven")); }, INT_MAX, 7, "3000000000", "+7", 0, false},
        {"diamond text beyond 64 bits", [](UIselectbtns& b) { return b.RefreshDiamonds(std::string_view("99999999999999999999")); },
         INT_MAX, 7, "3000000000", "+7", 0, false},
        {"a lone sign", [](UIselectbtns& b) { return b.RefreshDiamonds(std::string_view("-")); }, INT_MAX, 7, "3000000000", "+7", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recount counter starts again for each case, while coins, keys and shown texts carry
        // over.
        recounts = 0;
        EXPECT_EQ(c.call(*bar), c.ok);
        EXPECT_EQ(Playerdata::Coins, c.coins);
        EXPECT_EQ(Playerdata::Keys, c.keys);
        EXPECT_EQ(bar->mCoins->text(), c.coinsShown);
        EXPECT_EQ(bar->mDiamondsShown, c.keysShown);
        EXPECT_EQ(recounts, c.recounts);
    }
}

TEST_F(TabBarTest, ASwitchMovesTheTabsAndThePages) {
    const float raised = bar->DownStarposBackpack1.y, lowered = bar->DownStarposBackpack2.y;
    // If both heights were equal, the position checks further down would pass without any tab
    // having moved.
    ASSERT_NE(raised, lowered);
    int& lobby_refreshes = fake.lobby_refreshes;
    bar->UITeamToggle->set_is_on(true);  // from the fight tab to the guild tab
    step();
    EXPECT_EQ(game->FromPageTo, 5);
    EXPECT_EQ(lobby_refreshes, 1) << "the fight tab refreshes the lobby's cards when switched off";
    // Clears the requests and the overlay count of the first switch, so the checks below measure
    // the switch to the shop alone.
    wire->sent.clear();
    overlay_hides = 0;

    bar->UIshopToggle->set_is_on(true);
    step();
    EXPECT_EQ(game->FromPageTo, 1) << "the tab switched on is the one that stays";
    EXPECT_EQ(overlay_hides, 2) << "hidden for the off and the on change";
    // Checks every page, so a page left on by the earlier switches fails as much as a missing shop
    // page. Tab 1 is index 0.
    for (int i = 0; i < UIselectbtns::kTabs; ++i) EXPECT_EQ(pages[i]->active_self(), i == 0) << "page " << i + 1;
    EXPECT_FLOAT_EQ(bar->UIshopToggle->game_object()->position().y, raised);
    EXPECT_FLOAT_EQ(bar->UIshopToggle->game_object()->position().z, UIselectbtns::kTabZ);
    EXPECT_FLOAT_EQ(bar->UITeamToggle->game_object()->position().y, lowered);
    EXPECT_TRUE(bar->shopDownImage->enabled());
    EXPECT_FALSE(bar->teamDownImage->enabled());
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{}) << "no session: the shop list request is dropped";
}

TEST_F(TabBarTest, TheShopTabAsksForTheShopListOnce) {
    connect();
    step();
    // Drops what connecting itself sent, leaving the list to the tab switch.
    wire->sent.clear();
    bar->UIshopToggle->set_is_on(true);
    step();
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{134});
    bar->UIheroToggle->set_is_on(true);
    step();
    // The list was not cleared after the first check, so a single 134 means the switch to the hero
    // tab added no request.
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{134});
    EXPECT_EQ(game->FromPageTo, 2);
}

TEST_F(TabBarTest, TheDiamondButtonLeavesAShopAlreadyAtItsDiamonds) {
    engine::Vec3& content = fake.content;
    int& placed = fake.placed;
    fake.content_height = 7000.0f;
    bar->UIshopToggle->set_is_on(true);
    step();
    // Opening the shop may place the content too; zeroing here keeps that out of the count.
    placed = 0;
    for (float y : {5651.0f, 5650.0f}) {
        content = {0, y, 0};
        bar->OnDiamondAdd();
        // The comparison is strict: a position above kDiamondSectionY expects no move, one equal
        // to it or below expects exactly one.
        EXPECT_EQ(placed, y > UIselectbtns::kDiamondSectionY ? 0 : 1) << y;
        placed = 0;
    }
    // Depends on the loop ending with 5650: that press moves the content, and the fake then holds
    // the new position, the full content height of 7000.
    EXPECT_FLOAT_EQ(content.y, 7000.0f);
}

// The badge adds one for a slot not yet taken to the shop's key points: a free slot with 3 points
// shows 4, a free slot with none shows 1. At a total of 0 the badge is hidden.
TEST_F(TabBarTest, ShopBadgeCountsTheFirstSlotAndTheShopKeys) {
    struct Case {
        bool slot_taken;
        int key_points;
        bool shown;
        const char* text;
    };
    for (const Case& c : {Case{false, 0, true, "1"}, Case{false, 3, true, "4"}, Case{true, 0, false, nullptr}}) {
        fake.key_points = c.key_points;
        bar->ShopRedPoint(c.slot_taken);
        EXPECT_EQ(bar->mShopSmallredPoint->active_self(), c.shown) << c.key_points;
        // A null text marks the hidden case, where the label is not compared.
        if (c.text) {
            EXPECT_EQ(bar->mShopSmallredPoint->child(0)->get_component<engine::ui::Text>()->text(), c.text);
        }
    }
}

TEST_F(TabBarTest, TheMenuButtonOpensTheMenuAndNewMailLightsBothPoints) {
    auto* menu = world.create("Menupage")->add_component<Menupage>();
    // Starts hidden, so the page can only be showing afterwards because of the click.
    menu->game_object()->set_active(false);
    step();
    bar->btnMenu->on_click().invoke();
    EXPECT_TRUE(page::shown(menu));
    // This second point is supplied by the test and switched off first, so RecNewMail has to be
    // what lights it.
    bar->mMailSmallredPoint2 = world.create("menuMail");
    bar->mMailSmallredPoint2->set_active(false);
    bar->RecNewMail();
    EXPECT_TRUE(bar->mMailSmallredPoint->active_self());
    EXPECT_TRUE(bar->mMailSmallredPoint2->active_self());
}

}  // namespace
