// The hero collection page around its model: the owned and not-owned grids, the locked cards, the team
// toggles, the team-change answer with its swap animation, and the two popups by card type.
#include <gtest/gtest.h>

#include "core/app/GameMain.h"
#include "core/data/AccountLvl.h"
#include "engine/ui/driver.h"
#include "heroes/HeroPageView.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroPopups.h"
#include "tests/heroes/hero_fixture.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TouchDownEL.h"

namespace heroes_test {
namespace {

using Answer = Protocal::set_enter_fight_hero_req::res;

// Puts the real page view on the page, with the popups, the swap overlay and the detail page
// hidden around it. Tests call Login first, as the grids have no cards before it.
class HeroPage : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // A static that outlives a test, so it is reset both here and in TearDown.
        GameMain::mSecPage = false;
        world.create("MessageAlert")->add_component<MessageAlert>();
        // The page is hidden before the view is added, and Login shows it only once the lists are
        // filled.
        page->game_object()->set_active(false);
        pageView = page->game_object()->add_component<HeroPageView>();
        popup = HiddenPage<UIHeroPopup>("UIHeroPopup");
        popup2 = HiddenPage<UIHeroPopup2>("UIHeroPopup2");
        overlay = HiddenPage<UIChangeHero>("UIChangeHero");
        detail = HiddenPage<UIHeroDetail>("UIHeroDetail");
        auto* levels = world.create("AccountLvl")->add_component<AccountLvl>();
        // The record id is the experience at which a level starts: 0 gives level 1, 100 level 3
        // and 300 level 5. An Exp of 100 is therefore level 3.
        for (auto [exp, lvl] : {std::pair{0, 1}, std::pair{100, 3}, std::pair{300, 5}}) {
            AccountLvl::Record r;
            r.id = exp;
            r.lvl = lvl;
            levels->records.push_back(r);
        }
        // Puts the unlock level of hero 6 above the player's level 3, so that its card shows the
        // lock text.
        for (HeroSD::Record& r : heroTable->records)
            if (r.id == 6) r.openLvl = 5;
        Playerdata::Exp = 100;  // account level 3
    }
    // The statics go back to their defaults before the base class takes its part down, so no later
    // test starts at level 3.
    void TearDown() override {
        Playerdata::Exp = 0;
        GameMain::mSecPage = false;
        HeroTest::TearDown();
    }


    // Owned: 1..5 and 7 (team 0 holds 1, 2, 3, 4, 7); 6 is not owned.
    void Login(HeroList heros = {{1, 4, 3}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}, {5, 6, 2}}) {
        // Each team leaves one of the six default heroes outside: team 0 leaves 5, and teams 1 and
        // 2 leave 7. The sids expected in the owned grid follow from this.
        SetLogin(heros, {{{1, 2, 3, 4, 7}, {5, 1, 2, 3, 4}, {1, 2, 3, 4, 5}}});
        // The fill has to precede the activation, and the step lets the page draw before a test
        // looks at its cards.
        page->RefreshUIHerosLogin();
        page->game_object()->set_active(true);
        step();
    }

    // Kind 0 reads the owned grid and any other value the not-owned one. Entries that are gone or
    // carry no card are left out, while a card without a hero counts as 0.
    std::vector<uint32_t> GridSids(int kind) const {
        std::vector<uint32_t> out;
        for (const auto& h : kind == 0 ? pageView->mAllGethero : pageView->mAllNotGethero)
            if (const UIHeroSlot* card = h.get() ? h->get_component<UIHeroSlot>() : nullptr)
                out.push_back(card->heroGrowupDatas ? card->heroGrowupDatas->sid : 0);
        return out;
    }

    // Finds a card by the hero it shows and returns null when the hero is in the active team or
    // not owned. Each grid entry must be a live object with a UIHeroSlot, as it is used unchecked.
    UIHeroSlot* OwnedCard(uint32_t sid) const {
        for (const auto& h : pageView->mAllGethero)
            if (UIHeroSlot* c = h->get_component<UIHeroSlot>(); c->heroGrowupDatas && c->heroGrowupDatas->sid == sid) return c;
        return nullptr;
    }

    // Encodes the answer and hands it straight to the handler registered for message 121, so its
    // effects are in place when this returns. The seek goes back to 0 because the handler reads
    // from there and the write has moved it.
    void Deliver(Answer a) {
        ByteStream s(NetSession::kBodyLimit);
        proto::write(s, a);
        s.mSeek = 0;
        NetSession::mMsgL[121](session, s, 121);
    }

    HeroPageView* pageView = nullptr;
    UIHeroPopup* popup = nullptr;
    UIHeroPopup2* popup2 = nullptr;
    UIChangeHero* overlay = nullptr;
    UIHeroDetail* detail = nullptr;
};

// ---- the grids ----

TEST_F(HeroPage, GridsShowTheOwnedHerosDescendingAndTheNotOwnedOnes) {
    HeroList heros = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 1, 0}, {5, 3, 0}};
    Login(heros);
    // Five of the six owned heroes are in team 0, which leaves only hero 5 for this grid.
    EXPECT_EQ(GridSids(0), (std::vector<uint32_t>{5}));
    EXPECT_EQ(GridSids(1), (std::vector<uint32_t>{6}));
    EXPECT_TRUE(pageView->mNotGetheroTitle);
    // The team toggle of the active team is on and its row shown.
    EXPECT_TRUE(pageView->mToggles[0]->is_on());
    EXPECT_TRUE(page->mHeroTeams[0]->active_self());
    EXPECT_FALSE(page->mHeroTeams[1]->active_self());
    // Hero 6 unlocks at account level 5; the player is at 3.
    GameObject* locked = pageView->mAllNotGethero[0].get();
    EXPECT_EQ(locked->child(1)->get_component<engine::ui::Text>()->text(), "5阶解锁");
}

TEST_F(HeroPage, FiveOwnedOutsideTheTeamTakeTwoRowsAndTheLastRowHidesItsEmptyCards) {
    // Team 0 holds 1, 2, 3, 4, 7; six more heroes would need ids below 100 that the table has: use team 1.
    Login();
    page->mHeroTeams[0]->set_active(false);
    // Turning the toggle on is the player's way to switch teams, and it also recomputes the owned
    // list.
    pageView->mToggles[1]->set_is_on(true);  // team 1: 5, 1, 2, 3, 4 -> outside: 7
    step();
    EXPECT_EQ(GridSids(0), (std::vector<uint32_t>{7}));
    // All six owned heroes outside: none in the active team.
    page->mHeroGroup2 = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}};
    pageView->RefreshTwoGroupHeros();
    step();
    EXPECT_EQ(GridSids(0), (std::vector<uint32_t>{5, 4, 3, 2, 1}));
    // A row has four cards, so five heroes take 5 = 4 + 1: the second row shows its first card and
    // hides the other three.
    ASSERT_EQ(pageView->mHeroUIUsing[0].size(), 2u);
    GameObject* second = pageView->mHeroUIUsing[0][1].get();
    EXPECT_TRUE(second->child(0)->active_self());
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(second->child(i)->active_self()) << i;
    // A rebuild reuses the pooled rows.
    const GameObject* first = pageView->mHeroUIUsing[0][0].get();
    pageView->RefreshTwoGroupHeros();
    // The same object at the same place means the row went back to the pool and was taken out
    // again, not created anew.
    EXPECT_EQ(pageView->mHeroUIUsing[0][0].get(), first);
}

TEST_F(HeroPage, EveryHeroOwnedLeavesNoTitleAndNoNotOwnedRow) {
    // Hero 6 is the one missing from the default login, so adding it leaves the not-owned list
    // empty.
    Login({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {6, 5, 0}, {7, 1, 0}});
    EXPECT_TRUE(GridSids(1).empty());
    EXPECT_FALSE(pageView->mNotGetheroTitle);
    EXPECT_TRUE(pageView->mHeroUIUsing[1].empty());
}

TEST_F(HeroPage, SwitchingTeamsSendsTheIndexOfEachChangeAndKeepsTheNewOne) {
    Login();
    wire->sent.clear();
    pageView->mToggles[2]->set_is_on(true);
    const auto sent = SentFrames();
    // One tap changes two toggles, as team 0 goes off when team 2 goes on, and each change sends a
    // frame. The first equals a team_id with its default id and only the second carries the 2, so
    // the last frame is the one that names the new team.
    ASSERT_EQ(sent.size(), 2u);
    team_id first, second;
    second.id = 2;
    EXPECT_EQ(sent[0].body, encode(first));
    EXPECT_EQ(sent[1].body, encode(second));
    EXPECT_EQ(page->mHeroTeamsIndex, 2);
    EXPECT_FALSE(page->mHeroTeams[0]->active_self());
    EXPECT_TRUE(page->mHeroTeams[2]->active_self());
    EXPECT_EQ(GridSids(0), (std::vector<uint32_t>{7})) << "team 2 holds 1..5";
}

// ---- team change ----

struct ChangeCase {
    const char* what;
    // In order: the error code with 0 for accepted, the team index, the hero coming in and the
    // hero going out.
    Answer answer;
    bool accepted;  // the asking card's callback runs
    // Needs an accepted change of the active team. A change of a hidden team has no visible cards
    // to swap.
    bool animates;
    // All three describe the model after the answer; outside is in ascending order because the
    // test sorts the real list before comparing.
    std::vector<uint32_t> team0, team1, outside;  // team lists and mHeroGroup2 after the answer
    const char* toast;
};

class TeamChange : public HeroPage, public testing::WithParamInterface<ChangeCase> {};

TEST_P(TeamChange, TheAnswerChangesTheModelAndThePage) {
    const ChangeCase& c = GetParam();
    Login();
    bool ran = false;
    // Stands for a request that is still waiting, as ChangeHero would leave it.
    page->mChm = [&ran] { ran = true; };
    UIHeroSlot* incoming = OwnedCard(5);
    UIHeroSlot* outgoing = page->TeamCard(0, 1);  // hero 2
    ASSERT_TRUE(incoming && outgoing);
    // Read before the answer arrives, because the swap moves both cards and their first places are
    // needed for the checks below.
    const engine::Vec3 in_at = incoming->game_object()->position(), out_at = outgoing->game_object()->position();
    Deliver(c.answer);
    // Refused and ignored answers clear the request as well, so a later answer cannot run an old
    // callback.
    EXPECT_FALSE(page->mChm) << "an answer ends the pending request";
    EXPECT_EQ(ran, c.accepted);
    EXPECT_EQ(sids(page->mHeroGroup1_1), c.team0);
    EXPECT_EQ(sids(page->mHeroGroup1_2), c.team1);
    auto outside = sids(page->mHeroGroup2);
    std::sort(outside.begin(), outside.end());
    EXPECT_EQ(outside, c.outside);
    EXPECT_EQ(MessageAlert::shown(), c.toast);
    // Half a second is enough for the swap to finish, so the positions below are final.
    run(0.5);
    if (c.animates) {
        // The card itself moves into the team row, so the object from the grid is now a team card
        // and no new one is made.
        EXPECT_EQ(incoming->game_object()->parent(), page->mHeroTeams[0].get());
        EXPECT_EQ(incoming->game_object()->sibling_index(), 4u) << "the incoming card is the last of the row";
        // The types trade places with the cards, since the type decides which popup buttons a card
        // gets.
        EXPECT_EQ(incoming->Types, UIHeroSlot::kTeam);
        EXPECT_EQ(outgoing->Types, UIHeroSlot::kOwned);
        // On screen the incoming card takes the place of the outgoing one, although it is last in
        // the row. Order in the row and position on screen are separate things.
        EXPECT_NEAR(incoming->game_object()->position().x, out_at.x, 1e-3);
        EXPECT_NEAR(outgoing->game_object()->position().x, in_at.x, 1e-3);
        EXPECT_EQ(page->ReturnCurrentHeros()[4]->sid, 5u);
    }
}

// The outgoing hero is removed and the incoming one appended, not put in the same slot: {1, 2, 3,
// 4, 7} with 5 for 2 becomes {1, 3, 4, 7, 5}. For team 1, 7 for 5 gives {1, 2, 3, 4, 7}, and the
// outside list stays {5} because it belongs to active team 0. A code of 0 alone does not change
// anything: a bad team index or an outgoing hero that is not in the team is ignored without a
// toast.
const ChangeCase kChanges[] = {
    {"accepted for the active team", {0, 0, 5, 2}, true, true, {1, 3, 4, 7, 5}, {5, 1, 2, 3, 4}, {2}, ""},
    {"accepted for another team", {0, 1, 7, 5}, true, false, {1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}, {5}, ""},
    {"a team index above 2 is ignored", {0, 3, 5, 2}, false, false, {1, 2, 3, 4, 7}, {5, 1, 2, 3, 4}, {5}, ""},
    {"a hero not in the team", {0, 0, 5, 6}, false, false, {1, 2, 3, 4, 7}, {5, 1, 2, 3, 4}, {5}, ""},
    {"refused: bad team", {1, 0, 5, 2}, false, false, {1, 2, 3, 4, 7}, {5, 1, 2, 3, 4}, {5}, "Team error"},
    {"refused: already in the team", {3, 0, 5, 2}, false, false, {1, 2, 3, 4, 7}, {5, 1, 2, 3, 4}, {5}, "英雄已经是参战状态"},
    {"an unknown error", {9, 0, 5, 2}, false, false, {1, 2, 3, 4, 7}, {5, 1, 2, 3, 4}, {5}, ""},
};
// The index makes the name, because googletest accepts only letters, digits and underscores there
// and the case texts have spaces.
INSTANTIATE_TEST_SUITE_P(Answers, TeamChange, testing::ValuesIn(kChanges),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HeroPage, WithoutTheGridCardTheModelStillChangesAndThePageRedraws) {
    Login();
    // Without the incoming card there is nothing to animate, so the page has to redraw the row and
    // the grid from the model.
    pageView->mAllGethero.clear();  // the incoming card is not found
    Deliver(Answer{0, 0, 5, 2});
    EXPECT_EQ(sids(page->mHeroGroup1_1), (std::vector<uint32_t>{1, 3, 4, 7, 5}));
    EXPECT_EQ(GridSids(0), (std::vector<uint32_t>{2}));
    std::vector<uint32_t> row;
    // The redrawn cards follow the order of the team list, with the new hero last.
    for (size_t s = 0; s < 5; ++s) row.push_back(page->TeamCard(0, s)->heroGrowupDatas->sid);
    EXPECT_EQ(row, (std::vector<uint32_t>{1, 3, 4, 7, 5}));
}

TEST_F(HeroPage, TapsAreRefusedForAFractionOfASecondAfterAChange) {
    Login();
    Deliver(Answer{0, 0, 5, 2});
    // Set as soon as the answer is handled, so a tap cannot reach a card that is still on its way.
    EXPECT_TRUE(page->changing);
    TouchDownEL::get(page->TeamCard(0, 0)->game_object())->onClick();
    EXPECT_FALSE(page::shown(popup));
    // Runs past the lock, after which the same tap on the same card opens the popup.
    run(0.75);
    EXPECT_FALSE(page->changing);
    TouchDownEL::get(page->TeamCard(0, 0)->game_object())->onClick();
    EXPECT_TRUE(page::shown(popup));
}

// ---- popups ----

TEST_F(HeroPage, PopupButtonsByCardType) {
    // Hero 1 at level 3 needs 10 cards for the next level: with 10 the upgrade button shows at a
    // cost of 200, with 9 it does not. Level 18 has no next level, so 400 cards do not help.
    struct Case {
        const char* what;
        int type;
        hero_pd hero;
        bool upgrade;
        const char* cost;
    };
    const Case cases[] = {
        {"team card with the cards for the next level", UIHeroSlot::kTeam, {1, 3, 10}, true, "200"},
        {"team card short of cards", UIHeroSlot::kTeam, {1, 3, 9}, false, nullptr},
        {"team card at the top level", UIHeroSlot::kTeam, {1, 18, 400}, false, nullptr},
        {"not owned", UIHeroSlot::kNotOwned, {6, 5, 0}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIHeroSlot* card = MakeCard(nullptr, c.type);
        card->SetData(c.hero);
        popup->GetOnclickData(c.type, card);
        EXPECT_EQ(popup->btnShengji->game_object()->active_self(), c.upgrade);
        // Exactly one of the two buttons shows, so a popup without an upgrade still leads to the
        // detail page.
        EXPECT_EQ(popup->btnInformation->game_object()->active_self(), !c.upgrade);
        if (c.cost) {
            EXPECT_EQ(popup->btnShengji->game_object()->child(2)->get_component<engine::ui::Text>()->text(), c.cost);
        }
        EXPECT_EQ(popup->mCurrentSlot.get(), card);
    }
    // A card without a hero leaves the popup's card and type as they were.
    UIHeroSlot* empty = MakeCard(nullptr, UIHeroSlot::kTeam);
    UIHeroSlot* before = popup->mCurrentSlot.get();
    popup->GetOnclickData(UIHeroSlot::kTeam, empty);
    EXPECT_EQ(popup->mCurrentSlot.get(), before);
}

TEST_F(HeroPage, TheInformationButtonOpensTheDetailPageWithOrWithoutItsButtons) {
    Login();
    UIHeroSlot* notOwned = pageView->mAllNotGethero[0]->get_component<UIHeroSlot>();
    popup->GetOnclickData(UIHeroSlot::kNotOwned, notOwned);
    popup->btnInformation->on_click().invoke();
    EXPECT_TRUE(page::shown(detail));
    // The detail page takes over the kind of card the popup was opened for, and without ownership
    // its lower part is hidden.
    EXPECT_FALSE(detail->downPage->active_self()) << "no level-up for a hero not owned";
    EXPECT_FALSE(page::shown(popup));
    // Closes the page so that the second half opens it afresh from the other popup.
    page::hide(detail);

    UIHeroSlot* owned = OwnedCard(5);
    popup2->GetOnclickData(*owned->heroStaticDatas, UIHeroSlot::kOwned, owned);
    popup2->btnInformation->on_click().invoke();
    EXPECT_TRUE(detail->downPage->active_self());
    EXPECT_TRUE(detail->btnUse->game_object()->active_self());
    EXPECT_EQ(detail->mCurrentSlot.get(), owned);
}

TEST_F(HeroPage, TheUseButtonOpensTheSwapOverlayAndTheBackKeyClosesIt) {
    Login();
    UIHeroSlot* owned = OwnedCard(5);
    popup2->GetOnclickData(*owned->heroStaticDatas, UIHeroSlot::kOwned, owned);
    popup2->btnUse->on_click().invoke();
    EXPECT_TRUE(page::shown(overlay));
    // Marks that a page lies over the main one; closing the overlay has to clear it again.
    EXPECT_TRUE(GameMain::mSecPage);
    // The overlay shows the chosen hero on a card of its own.
    EXPECT_EQ(overlay->mCheckSlot->get_component<UIHeroSlot>()->heroGrowupDatas->sid, 5u);
    // The grid must not scroll under the overlay, and the back key has to make it scroll again.
    EXPECT_FALSE(pageView->mScrolView->vertical());
    // A team card tapped now asks for the change.
    wire->sent.clear();
    // The same tap that normally opens a popup sends the request while the overlay is open: hero 5
    // in, hero 2 of slot 1 out.
    TouchDownEL::get(page->TeamCard(0, 1)->game_object())->onClick();
    ExpectTeamChangeSent(5, 2);

    engine::ui::Driver driver(world);
    driver.back();
    // Gives the back key a few frames to be read and the overlay time to close.
    step(3);
    EXPECT_FALSE(page::shown(overlay));
    EXPECT_FALSE(GameMain::mSecPage);
    EXPECT_TRUE(pageView->mScrolView->vertical());
}

TEST_F(HeroPage, HerogroupPutsMovedCardsBack) {
    GameObject* row = world.create("row");
    for (int i = 0; i < 4; ++i) world.create("c", row)->set_local_position({float(i) * 10, 0, 0});
    auto* g = row->add_component<herogroup>();
    // The first call records where the cards stand, at x 0, 10, 20 and 30. Later calls put them
    // back there, so it has to run before anything moves.
    g->Refresh();
    row->child(2)->set_local_position({99, 9, 0});
    g->Refresh();
    EXPECT_EQ(row->child(2)->local_position(), (engine::Vec3{20, 0, 0}));
}

}  // namespace
}  // namespace heroes_test
