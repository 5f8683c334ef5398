// The hero card: progress, red point, level text, quality frame and effects, the self-hide, and what a tap
// does by card type.
#include <gtest/gtest.h>

#include "core/protocol/HeroMsg.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/SelfSelectAlerts.h"
#include "tests/heroes/hero_fixture.h"
#include "ui/common/TouchDownEL.h"

namespace heroes_test {
namespace {

// ---- progress and red point ----

struct ProgressCase {
    // Becomes the last part of the generated test's name, so it has to be unique in the table and
    // use only letters, digits and underscores, as gtest demands.
    const char* name;
    hero_pd hero;
    // Put into Playerdata::Coins before the card gets its hero. 100000 is used where the coins
    // should not be what keeps the red point off.
    int coins;
    // Cards held, a slash, then cards needed for the next level. From the top level on there is no
    // next level, so the needed part is "--", as in "40/--".
    std::string count;
    // The share of needed cards, held at 1: 5 of 10 gives 0.5, while 25 of 10 still gives 1.0. A
    // hero with no next level shows a full bar.
    float bar;
    const char* sprite;
    bool red;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProgressCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

// The hero values are sid, level and cards. The red point needs enough cards, a level below the
// top and strictly more coins than the price: hero 1 at level 3 with 10 of 10 cards shows it at
// 201 coins but not at 200. Level 20 is handled like the top level 18.
const ProgressCase kProgressCases[] = {
    {"TopLevel", {1, 18, 40}, 100000, "40/--", 1.0f, "bar/green", false},
    {"HalfWay", {1, 3, 5}, 100000, "5/10", 0.5f, "bar/yellow", false},
    {"EnoughCardsAndOneCoinMore", {1, 3, 10}, 201, "10/10", 1.0f, "bar/green", true},
    {"EnoughCardsAndExactCoins", {1, 3, 10}, 200, "10/10", 1.0f, "bar/green", false},
    {"NotOwned", {5, 3, 0}, 100000, "0/1", 0.0f, "bar/yellow", false},
    {"MoreCardsThanNeeded", {1, 3, 25}, 100000, "25/10", 1.0f, "bar/green", true},
    {"LevelPastTheTop", {1, 20, 3}, 100000, "3/--", 1.0f, "bar/green", false},
};

// HeroTest is already a test fixture, so the parameter is added through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class Progress : public HeroTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, CountBarAndRedPoint) {
    const ProgressCase& c = GetParam();
    // Set before SetData, because the red point is checked below before anything else refreshes
    // it.
    Playerdata::Coins = c.coins;
    UIHeroSlot* card = MakeCard();
    card->SetData(c.hero);
    EXPECT_EQ(CountText(card), c.count);
    EXPECT_FLOAT_EQ(BarSlider(card), c.bar);
    EXPECT_EQ(BarSprite(card), c.sprite);
    EXPECT_EQ(RedShown(card), c.red);
    // Checked after RedShown on purpose: SetData alone has to set the mark, and a refresh with
    // nothing changed has to return the same verdict.
    EXPECT_EQ(card->RefreshRedPoint(), c.red);
    EXPECT_EQ(card->heroLvl->text(), "Lv." + std::to_string(c.hero.lvl));
}

// The generator replaces the default numeric suffix with the case name, so a failure reads as
// Cases/Progress.CountBarAndRedPoint/HalfWay.
INSTANTIATE_TEST_SUITE_P(Cases, Progress, testing::ValuesIn(kProgressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, CardShowsTheTableData) {
    auto* detail = world.create("UIHeroDetail")->add_component<UIHeroDetail>();
    // Three colours for four qualities. Quality 4 would be index 3, one past the end, and the card
    // is expected to take the last colour, red, and not read beyond the list.
    detail->QualitiyColors = {engine::ui::Color::white(), engine::ui::Color::blue(), engine::ui::Color::red()};
    UIHeroSlot* card = MakeCard();
    card->SetData(hero_pd{6, 5, 0});  // quality 4: the colour list ends at 3
    EXPECT_EQ(card->heroIcon->sprite()->path, "heroicon/6");
    EXPECT_TRUE(card->heroIcon->enabled());
    EXPECT_EQ(card->heroName->text(), "hero6");
    EXPECT_EQ(card->quailtyDirc->text(), "传说卡");
    EXPECT_EQ(card->quailtyDirc->color(), engine::ui::Color::red());
    EXPECT_EQ(card->game_object()->get_component<engine::ui::Image>()->sprite()->path, "frame/4");
    // The price of the next level is stored on the card along with the rest of the data; for this
    // hero at level 5 it is 300.
    EXPECT_EQ(card->mGradeUpCoins, 300);
}

TEST_F(HeroTest, TypeSixShowsLevelOne) {
    // For a card of this type the level text does not follow the growth data: the hero is at level
    // 9 and the text still says 1.
    UIHeroSlot* card = MakeCard(nullptr, UIHeroSlot::kLevelOne);
    card->SetData(hero_pd{1, 9, 0});
    EXPECT_EQ(card->heroLvl->text(), "Lv.1");
    // Without a level text it shows nothing and does not fail.
    card->heroLvl.reset();
    card->SetData(hero_pd{1, 9, 0});
}

// SetData with no growth data drops the stored value but does not repaint, so level, count, icon
// and red point keep showing the previous hero.
TEST_F(HeroTest, EmptyGrowthDataLeavesTheCardAsItWas) {
    Playerdata::Coins = 1000;
    UIHeroSlot* card = MakeCard();
    card->SetData(hero_pd{1, 3, 10});
    // With 1000 coins and 10 of 10 cards the red point is on. If it were off here, the check that
    // it stays untouched would prove nothing.
    ASSERT_TRUE(RedShown(card));
    card->SetData(std::nullopt);
    EXPECT_FALSE(card->heroGrowupDatas);
    // Without growth data the refresh returns false and leaves the mark alone, so its return value
    // and the visible mark differ here.
    EXPECT_FALSE(card->RefreshRedPoint());
    EXPECT_TRUE(RedShown(card));  // untouched
    EXPECT_EQ(card->heroLvl->text(), "Lv.3");
    EXPECT_EQ(CountText(card), "10/10");
    EXPECT_EQ(card->heroIcon->sprite()->path, "heroicon/1");
}

TEST_F(HeroTest, NewTipKeepsTheRedPointAndATapHidesIt) {
    Playerdata::Coins = 1000;
    UIHeroSlot* card = MakeCard(nullptr, 0);
    GameObject* tip = world.create("new", card->game_object());
    // Attached before SetData, since hiding the tip is part of what SetData does with growth data.
    card->mNewTip = tip;
    card->SetData(hero_pd{1, 3, 10});
    EXPECT_FALSE(tip->active_self());  // growth data hides it
    tip->set_active(true);
    EXPECT_TRUE(card->RefreshRedPoint());
    // Switched off by hand to tell two things apart: while the tip shows, the refresh returns true
    // without touching RedPoint. A refresh that set the mark itself would turn it back on.
    card->RedPoint->set_active(false);
    EXPECT_TRUE(card->RefreshRedPoint());
    EXPECT_FALSE(RedShown(card));  // left as it was under the mark
    // The tap hides the tip and then the normal rule decides again. With 10 of 10 cards and enough
    // coins the red point, forced off above, comes back. A card of type 0 has no other tap action
    // to disturb this.
    card->OnTap();
    EXPECT_FALSE(tip->active_self());
    EXPECT_TRUE(RedShown(card));
}

TEST_F(HeroTest, UnknownHeroClearsAndHidesTheCard) {
    // Neither sid is in the hero table; 0 is included to show that it gets no special treatment.
    for (uint32_t sid : {77u, 0u}) {
        SCOPED_TRACE(sid);
        UIHeroSlot* card = MakeCard(nullptr, UIHeroSlot::kRewardStays);
        // No frame is run in this test, so the hiding comes from SetData itself and not from the
        // per-frame check, and it applies to a card of this type too.
        card->SetData(hero_pd{1, 3, 0});
        // The card showed a known hero first, so there is a name, an icon and data for the failed
        // lookup to clear.
        card->SetData(hero_pd{sid, 3, 0});
        EXPECT_FALSE(card->game_object()->active_self());
        EXPECT_FALSE(card->heroStaticDatas);
        EXPECT_FALSE(card->heroGrowupDatas);
        EXPECT_EQ(card->heroName->text(), "");
        EXPECT_FALSE(card->heroIcon->enabled());
        EXPECT_FALSE(card->RefreshRedPoint());
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "hero " + std::to_string(sid) + " is not in the hero table"));
    }
}

// Unlike SetData with no growth data, deleteData clears the table data, the growth data and what
// is painted. The icon loses its sprite and is disabled as well.
TEST_F(HeroTest, DeleteDataEmptiesTheCard) {
    UIHeroSlot* card = MakeCard();
    card->SetData(hero_pd{1, 3, 0});
    card->deleteData();
    EXPECT_FALSE(card->heroStaticDatas || card->heroGrowupDatas);
    EXPECT_EQ(card->heroIcon->sprite(), nullptr);
    EXPECT_FALSE(card->heroIcon->enabled());
    EXPECT_EQ(card->heroName->text(), "");
    EXPECT_EQ(card->heroLvl->text(), "");
}

TEST_F(HeroTest, QualityLabels) {
    // Only 1 to 4 have a label. The values just outside on both sides, 0 and 5, get the error
    // text.
    const std::pair<int, const char*> cases[] = {{1, "普通卡"}, {2, "稀有卡"}, {3, "史诗卡"}, {4, "传说卡"}, {0, "错误"}, {5, "错误"}};
    for (const auto& [num, text] : cases) EXPECT_EQ(UIHeroSlot::Quality(num), text) << num;
}

// ---- quality frame and effects ----

class Effects : public HeroTest {
protected:
    void SetUp() override {
        // The base has to run first: the world and the quality object filled below are used from
        // it.
        HeroTest::SetUp();
        auto& resources = world.service<engine::Resources>();
        for (int set = 1; set <= 2; ++set)
            for (int q = 1; q <= 4; ++q) {
                // Set first, then quality: "eff/2_3" is quality 3 of the second set. The path is
                // stored at index quality - 1, so quality 1 sits at 0.
                const std::string path = "eff/" + std::to_string(set) + "_" + std::to_string(q);
                // The template adds nothing to the object. The tests look only at which effects
                // exist and which are active, so a bare object is enough.
                resources.register_template(path, [](GameObject&) {});
                (set == 1 ? quality->mZslot_effects1 : quality->mZslot_effects2)[size_t(q - 1)] = path;
            }
    }
    // An effect that was never made and one that is made but hidden both count as false. Tests
    // that care about the difference count the children of mSlotEffectPoint.
    static std::vector<bool> Active(const std::array<engine::Handle<GameObject>, 4>& set) {
        std::vector<bool> out;
        for (const auto& e : set) out.push_back(e && e->active_self());
        return out;
    }
    // Works on a copy of the first table record, so the shared table keeps its values and a
    // quality that the table would not hold can be tried.
    HeroSD::Record Hero(int quality) {
        HeroSD::Record r = heroTable->records[0];
        r.quality = quality;
        return r;
    }
};

TEST_F(Effects, OnlyTheQualitysEffectsShowAndTheyAreMadeOnce) {
    UIHeroSlot* card = MakeCard();
    // Both switches have to be set before SetData, which reads them when it builds the effects.
    card->NeedSlotEff = card->NeedSlotEff2 = true;
    card->SetData(Hero(3));
    EXPECT_EQ(Active(card->SlotBg_effect), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Active(card->SlotBg2_effect), (std::vector<bool>{false, false, true, false}));
    const size_t made = card->mSlotEffectPoint->child_count();
    // Four qualities in each of two sets: every effect is made on the first SetData and just one
    // of each set is switched on.
    EXPECT_EQ(made, 8u);
    card->SetData(Hero(1));
    // Going from quality 3 to quality 1 switches the existing objects. Making them again would
    // raise the count above 8.
    EXPECT_EQ(card->mSlotEffectPoint->child_count(), made);
    EXPECT_EQ(Active(card->SlotBg_effect), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Effects, QualityOutsideOneToFourHasNoFrameAndNoEffect) {
    // 0 and 5 are the nearest values outside the range; -3 and 1000 would land far outside the
    // four-entry arrays if quality - 1 were used as an index unchecked.
    for (int q : {0, 5, -3, 1000}) {
        SCOPED_TRACE(q);
        UIHeroSlot* card = MakeCard();
        card->NeedSlotEff = card->NeedSlotEff2 = true;
        card->SetData(Hero(q));
        EXPECT_EQ(Active(card->SlotBg_effect), (std::vector<bool>(4, false)));
        EXPECT_EQ(Active(card->SlotBg2_effect), (std::vector<bool>(4, false)));
        EXPECT_EQ(card->game_object()->get_component<engine::ui::Image>()->sprite(), nullptr);
        EXPECT_EQ(card->quailtyDirc->text(), "错误");
    }
    EXPECT_EQ(quality->SetQualitySlot(0), nullptr);
    EXPECT_EQ(quality->SetSlotEffect(5, 1), "");
    // The quality comes first and the set second: (2, 3) is quality 2 in a third set that does not
    // exist, so the path is empty. In the call above, 5 is the quality that is out of range.
    EXPECT_EQ(quality->SetSlotEffect(2, 3), "");
    EXPECT_EQ(quality->SetSlotEffect(2, 2), "eff/2_2");
}

TEST_F(Effects, TheDelayedEffectStartsAfterItsDelay) {
    UIHeroSlot* card = MakeCard();
    // The second flag postpones the second effect set; with NeedSlotEff2 alone the effect is
    // active right after SetData, as the test of the made effects shows.
    card->NeedSlotEff2 = card->NeesllotEff2Invike = true;
    card->SetData(Hero(2));
    EXPECT_EQ(Active(card->SlotBg2_effect), (std::vector<bool>(4, false)));
    run(1.0);
    // The delay is bracketed and not measured exactly: still off after 1.0 s, on by 1.3 s. A
    // changed delay has to stay within that window or these numbers must move with it.
    EXPECT_EQ(Active(card->SlotBg2_effect), (std::vector<bool>(4, false)));
    run(0.3);
    EXPECT_EQ(Active(card->SlotBg2_effect), (std::vector<bool>{false, true, false, false}));
}

// ---- per frame ----

TEST_F(HeroTest, ACardWithoutTableDataHidesUnlessItStays) {
    struct Case {
        int type;
        bool stays;
    };
    for (const Case c : {Case{0, false}, Case{2, false}, Case{10, true}, Case{13, true}}) {
        SCOPED_TRACE(c.type);
        UIHeroSlot* card = MakeCard(nullptr, c.type);
        card->SetData(hero_pd{1, 3, 0});
        // Two frames with table data in place must leave the card active, so the hiding below can
        // be put down to the missing data alone.
        step(2);
        ASSERT_TRUE(card->game_object()->active_self());
        // Dropped directly and not through deleteData or SetData, so nothing but the next frame's
        // check can hide the card. That is why it is still active on the following line.
        card->heroStaticDatas.reset();
        EXPECT_TRUE(card->game_object()->active_self());
        step();
        EXPECT_EQ(card->game_object()->active_self(), c.stays);
    }
}

// ---- press and tap ----

class Taps : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        audio = world.create("AudioMgr")->add_component<AudioMgr>();
        popup = Page<UIHeroPopup>("UIHeroPopup");
        popup2 = Page<UIHeroPopup2>("UIHeroPopup2");
        overlay = Page<UIChangeHero>("UIChangeHero");
        detail = Page<UIHeroDetail>("UIHeroDetail");
        // The detail page's own card. Type 10 is one that stays active without table data, so the
        // frame run at the end of this set-up does not hide it before a tap fills it.
        detailCard = MakeCard(detail->game_object(), 10, "mtSlot");
        detail->mtSlot = detailCard->game_object();
        detail->downPage = world.create("downPage", detail->game_object());
        // Left active, unlike the pages, so that the press test has something to see hidden.
        crits = world.create("res_GlobalCrits", page->game_object());
        page->res_GlobalCrits = crits;
        BuildTeamRows();
        // Heroes 1, 2, 3, 4 and 7 form the first team, hero 5 is owned but outside it, and hero 6
        // is not owned. The tap tests depend on these three roles and on the levels given here.
        SetLogin({{1, 4, 3}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}, {5, 6, 2}}, {{{1, 2, 3, 4, 7}}});
        page->RefreshUIHerosLogin();
        step();  // every component started
        // Drops the calls made during set-up, so a later check for "scroll on" sees just what the
        // test itself caused.
        view.calls.clear();
    }

    template <typename T>
    T* Page(const char* name) {
        GameObject* o = world.create(name);
        T* p = o->add_component<T>();
        // Pages start hidden, so a test can tell that a tap opened one by finding it active.
        o->set_active(false);
        return p;
    }

    // A started card of a type showing a hero, at a world position.
    UIHeroSlot* Card(int type, hero_pd hero, engine::Vec3 at = {10, 20, 0}) {
        UIHeroSlot* card = MakeCard(nullptr, type);
        card->game_object()->set_position(at);
        // The popup is placed this far below the card: for a card at y = 20 it has to appear at
        // 18.95.
        card->mPosYoffset = 1.05f;
        card->SetData(hero);
        step();
        return card;
    }

    // Goes through the touch listener and not straight to OnTap, so a card that did not hook up
    // its click handler would fail as well.
    static void Tap(UIHeroSlot* card) { TouchDownEL::get(card->game_object())->onClick(); }

    // Gives the one-shot clips in play order since the test began. The list is not cleared between
    // taps, so an expected list covers the whole test so far.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& e : world.service<engine::Audio>().headless()->events(engine::AudioEvent::Kind::OneShot))
            out.push_back(e.clip);
        return out;
    }

    AudioMgr* audio = nullptr;
    UIHeroPopup* popup = nullptr;
    UIHeroPopup2* popup2 = nullptr;
    UIChangeHero* overlay = nullptr;
    UIHeroDetail* detail = nullptr;
    UIHeroSlot* detailCard = nullptr;
    GameObject* crits = nullptr;
};

TEST_F(Taps, PressHidesThePopupsAndTheCritPopup) {
    popup->game_object()->set_active(true);
    popup2->game_object()->set_active(true);
    UIHeroSlot* card = Card(0, {1, 1, 0});
    // Just the press, without a click: hiding the open popups must not wait for the finger to be
    // lifted.
    TouchDownEL::get(card->game_object())->onDown();
    EXPECT_FALSE(popup->game_object()->active_self());
    EXPECT_FALSE(popup2->game_object()->active_self());
    EXPECT_FALSE(crits->active_self());
}

TEST_F(Taps, TeamAndNotOwnedCardsOpenTheHeroPopup) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        // Hidden again for the second type; otherwise the popup left open by the first pass would
        // satisfy the check.
        popup->game_object()->set_active(false);
        UIHeroSlot* card = Card(type, {6, 5, 0});
        Tap(card);
        EXPECT_TRUE(popup->game_object()->active_self());
        EXPECT_EQ(popup->Type, type);
        EXPECT_EQ(popup->mCurrentSlot.get(), card);
        const engine::Vec3 at = popup->game_object()->position();
        EXPECT_FLOAT_EQ(at.x, 10);
        EXPECT_FLOAT_EQ(at.y, 20 - 1.05f);
    }
    // One sound for each of the two passes, checked once after the loop because the list grows
    // over the whole test.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio/HeroInfoSound", "audio/HeroInfoSound"}));
}

TEST_F(Taps, OwnedCardOpensTheSecondPopup) {
    UIHeroSlot* card = Card(2, {5, 6, 2});
    Tap(card);
    EXPECT_TRUE(popup2->game_object()->active_self());
    EXPECT_EQ(popup2->Type, 2);
    EXPECT_EQ(popup2->mCurrentSlot.get(), card);
    ASSERT_TRUE(popup2->r);
    EXPECT_EQ(popup2->r->id, 5);
    // Heroes that are owned but not on the team go to the second popup instead of the first, not
    // to both.
    EXPECT_FALSE(popup->game_object()->active_self());
}

TEST_F(Taps, DetailCardsOpenTheDetailPageWithoutItsButtons) {
    struct Case {
        int type;
        hero_pd shown;     // what the card shows
        hero_pd expected;  // what the detail page gets
    };
    // The expected data does not come from what the card shows. For type 7, hero 1 is looked up in
    // the login's heroes and found at level 4 with 3 cards. For type 12 the preview values win
    // even though the player owns hero 5 at level 6 with 2 cards.
    const Case cases[] = {
        {7, {1, 1, 0}, {1, 4, 3}},   // the player's own level and cards
        {7, {6, 1, 0}, {6, 5, 0}},   // not owned: base level, no cards
        {12, {5, 1, 0}, {5, 7, 1}},  // preview at level 7 with 1 card
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.sid);
        detail->game_object()->set_active(false);
        // Both are switched on before each tap, so finding them off afterwards shows that this tap
        // did it and not an earlier pass.
        detail->downPage->set_active(true);
        detail->OpenDownPage = true;
        Tap(Card(c.type, c.shown));
        EXPECT_TRUE(detail->game_object()->active_self());
        EXPECT_EQ(detail->GrowupData, c.expected);
        ASSERT_TRUE(detail->r);
        EXPECT_EQ(uint32_t(detail->r->id), c.shown.sid);
        // The page's own card must get the same growth data as the page, or the two would show
        // different levels.
        EXPECT_EQ(detailCard->heroGrowupDatas, c.expected);
        EXPECT_FALSE(detail->downPage->active_self());
        EXPECT_FALSE(detail->OpenDownPage);
    }
    EXPECT_EQ(Sounds(), (std::vector<std::string>(3, "audio/UIBtnDown")));
}

TEST_F(Taps, SelfSelectCardsChooseInTheFirstShownDialog) {
    GameObject* host = world.create("dialogs");
    auto* first = host->add_component<buy_active_alert_new>();
    GameObject* second_object = world.create("Buy_active_alert3");
    auto* second = second_object->add_component<Buy_active_alert3>();
    GameObject* mark = world.create("mark");
    mark->set_active(false);
    // The dialog's mark is hidden at the start; choosing a card switches it on and moves it to
    // that card, hence x = 30 below.
    first->mEffect = mark;

    UIHeroSlot* card = Card(8, {4, 1, 0}, {30, 40, 0});
    // None shown: nothing.
    host->set_active(false);
    second_object->set_active(false);
    Tap(card);
    EXPECT_EQ(first->cur_sid, 0);
    EXPECT_EQ(second->cur_sid, 0);
    // Both shown: the earlier in the order gets it.
    host->set_active(true);
    second_object->set_active(true);
    Tap(card);
    EXPECT_EQ(first->cur_sid, 4);
    EXPECT_EQ(second->cur_sid, 0);
    EXPECT_TRUE(mark->active_self());
    EXPECT_FLOAT_EQ(mark->position().x, 30);
}

TEST_F(Taps, OtherTypesNoDataAndTheChangeLockDoNothing) {
    UIHeroSlot* plain = Card(0, {1, 1, 0});
    UIHeroSlot* odd = Card(42, {1, 1, 0});
    UIHeroSlot* stays = Card(10, {1, 1, 0});
    UIHeroSlot* locked = Card(2, {5, 1, 0});
    Tap(plain);
    Tap(odd);
    Tap(stays);
    // This card would open the second popup, so the lock is the only thing that stops the tap.
    page->changing = true;
    Tap(locked);
    // Released before the last tap, so that one is stopped by the missing data and not by the
    // lock.
    page->changing = false;
    // Made as type 13 and switched to type 2 afterwards. Type 2 would open a popup if it had data,
    // and no frame runs after the switch, so the self-hide cannot interfere.
    UIHeroSlot* empty = Card(13, {1, 1, 0});
    empty->heroStaticDatas.reset();
    empty->Types = 2;
    Tap(empty);
    EXPECT_FALSE(popup->game_object()->active_self());
    EXPECT_FALSE(popup2->game_object()->active_self());
    EXPECT_FALSE(detail->game_object()->active_self());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(Taps, TeamCardWhileTheOverlayIsOpenAsksForTheChange) {
    UIHeroSlot* incoming = Card(2, {5, 6, 2});
    // The second popup's current card is the hero that comes in; the tapped team card is the one
    // that goes out.
    popup2->mCurrentSlot = incoming;
    // The overlay needs this object for the tap to count as a change. Without it the tap opens the
    // hero popup, as the last test checks.
    overlay->mCheckSlot = world.create("check", overlay->game_object());
    overlay->game_object()->set_active(true);
    // Row 0, position 3, counted from zero in the team 1, 2, 3, 4, 7.
    UIHeroSlot* target = page->TeamCard(0, 3);  // hero 4
    Tap(target);
    EXPECT_FALSE(popup->game_object()->active_self());
    ExpectTeamChangeSent(5, 4);

    // Refused (no callback run): the overlay stays, no sound.
    run(1.0);
    EXPECT_TRUE(overlay->game_object()->active_self());
    EXPECT_TRUE(Sounds().empty());

    // Accepted: the overlay closes; the place sound at 0.35 s, scrolling back on at 0.7 s.
    ASSERT_TRUE(page->mChm);
    // The page keeps the work to do after an accepted change in mChm. Running it by hand plays the
    // part of the server's answer.
    page->mChm();
    EXPECT_FALSE(overlay->game_object()->active_self());
    run(0.3);
    EXPECT_TRUE(Sounds().empty());
    // 0.4 s after the acceptance: past the sound at 0.35 s but before scrolling returns at 0.7 s.
    // The last run brings the total to 0.75 s.
    run(0.1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio/HeroPlaceSound"}));
    EXPECT_FALSE(view.called("scroll on"));
    run(0.35);
    EXPECT_TRUE(view.called("scroll on"));
}

TEST_F(Taps, TutorialChangeUsesTheSameRequest) {
    UIHeroSlot* incoming = Card(2, {5, 6, 2});
    popup2->mCurrentSlot = incoming;
    // No overlay is opened and no tap is made. The method reads the incoming hero from the second
    // popup by itself, and position 0 of the team holds hero 1.
    page->TeamCard(0, 0)->XSYD_changehero();
    const auto sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    Protocal::set_enter_fight_hero_req expected;
    expected.from_sid = 5;
    expected.to_sid = 1;
    // The encoded bytes are compared, so field order and widths on the wire are covered along with
    // the two sids.
    EXPECT_EQ(sent[0].body, encode(expected));
}

TEST_F(Taps, OverlayWithoutItsCardOpensThePopup) {
    overlay->mCheckSlot.reset();  // the card that the overlay makes for itself
    overlay->game_object()->set_active(true);
    Tap(page->TeamCard(0, 0));
    EXPECT_TRUE(popup->game_object()->active_self());
    // Opening the popup and asking for a change exclude each other: no request may leave when the
    // popup is shown.
    EXPECT_TRUE(SentFrames().empty());
}

}  // namespace
}  // namespace heroes_test
