// The battle HUD: the summon gate, the deck cards and their in-battle levels, the level-up answer 43,
// the greying of unaffordable cards, the restored decks and the layouts of the modes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "core/data/Ctt.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "heroes/UIHeroSlot.h"
#include "tests/battle/battle_fixture.h"
#include "tests/net/fake_servers.h"
#include "ui/common/MessageAlert.h"

namespace {

using namespace battle_test;
using engine::GameObject;
using Restore = Protocal::battle_restore_req::res;
using LvlUp = Protocal::battle_hero_lvlup_req::res;

// Serialises a record the way the server would send it, for use as a Dispatch payload. Only the
// bytes up to mSeek are copied, so the unused rest of the 8192-byte buffer never reaches the
// handler, and the copy outlives the local stream.
template <typename T>
Bytes Encode(const T& rec) {
    ByteStream s(8192);
    proto::write(s, rec);
    return Bytes(s.mBuff, s.mBuff + s.mSeek);
}

// In-battle level-up costs of the fixture's constants: to 2 costs 20, to 3 40, to 4 80, to 5 160.
constexpr int kCostTo[] = {0, 0, 20, 40, 80, 160};

// Shared set-up for the HUD tests. Several tests rely on the starting decks: own cards 0 and 2 are
// kHero and card 1 is kHero2, while the enemy has kHero2 in slot 0 and kHero in slot 1. Changing
// the decks in SetUp therefore changes which cards those tests expect to react.
class HudTest : public BattleFixture {
protected:
    void SetUp() override {
        // Both SP values are statics that outlive a test, so they start from 0 here and the 60
        // seen later can only come from the HUD's first start.
        SpCollect::mCurSp = SpCollect::mCurTextSp = 0;
        ctt = db->add_component<Ctt>();
        for (int id : {3, 7, 8, 9, 10}) {
            Ctt_Record r;
            r.id = id;
            // Row 3 holds the starting SP of 60. Rows 7 to 10 hold the level-up costs, shifted by
            // 5 against kCostTo: id 7 reads kCostTo[2] = 20 and id 10 reads kCostTo[5] = 160.
            r.v = id == 3 ? 60.0f : float(kCostTo[id - 5]);
            ctt->records.push_back(r);
        }
        ctt->Created();
        UILogin::loginRes = {};
        // The login pid that RestoredDecks compares with the pids of the two players to find the
        // own side.
        UILogin::loginRes.pid = 11;

        hud = MakeHud({kHero, kHero2, kHero, 0, 0}, {kHero2, kHero, 0, 0, 0});
        // Builds the parts of a card by child position: 0 is the picture, 1 the level text, 3 the
        // cost text with the SP icon beneath it. Both sides get the objects, but the picture, cost
        // and icon handles are set for own cards only; an enemy card has just its level label
        // wired, so tests must not read its cost.
        for (auto* cards : {&hud->myHeroSlot, &hud->enemyHeroSlot})
            for (auto& c : *cards) {
                const bool own = cards == &hud->myHeroSlot;
                c->add_component<engine::ui::Image>();
                engine::ui::Image* picture = c->child(0)->add_component<engine::ui::Image>();
                c.lvl = c->child(1)->add_component<engine::ui::Text>();
                engine::ui::Text* cost = c->child(3)->add_component<engine::ui::Text>();
                engine::ui::Image* icon = world.create("spicon", c->child(3))->add_component<engine::ui::Image>();
                if (own) {
                    c.picture = picture;
                    c.cost = cost;
                    c.costIcon = icon;
                }
            }
        // One material instance for the whole HUD; the grey checks compare against this pointer,
        // so it has to be set before a card is greyed.
        hud->mBlackWhiteMaterial = std::make_shared<engine::ui::Material>();
        hud->mName = world.create("mName", hud->game_object())->add_component<engine::ui::Text>();
        hud->eName = world.create("eName", hud->game_object())->add_component<engine::ui::Text>();

        main = world.create("GameMain");
        main->set_active(false);  // only its replay flag is used here
        gm = main->add_component<GameMain>();

        wire = std::make_shared<net_test::Wire>();
        net_test::attach_fake_servers(world.create("servers"), wire);
        // Runs last because the start reads the constants and the wiring made above.
        Step();  // the HUD's first start
    }
    // Clears what is held in statics, the constants, both SP values and the login answer, since
    // destroying the world does not reset them and they would leak into the next test.
    void TearDown() override {
        for (float& v : Ctt::ctts) v = 0;
        SpCollect::mCurSp = SpCollect::mCurTextSp = 0;
        UILogin::loginRes = {};
    }

    // Ids of the frames written since wire->sent was last cleared, so a test that loops over cases
    // has to clear it in each one.
    std::vector<uint32_t> Sent() const { return net_test::frame_ids(wire->sent); }
    size_t Count(uint32_t id) const {
        size_t n = 0;
        for (uint32_t s : Sent()) n += s == id;
        return n;
    }
    static std::string Label(const UIatking::TextHandle& label) {
        const engine::ui::Text* t = label.get();
        return t ? t->text() : "<none>";
    }
    // Judges grey by the card's own image no longer taking raycasts; the material is checked
    // separately in CardsGreyByRealSp.
    bool Gray(size_t i) const {
        const auto* image = hud->myHeroSlot[i]->get_component<engine::ui::Image>();
        return !image->raycast_target();
    }
    // Takes the real value first, then the shown one. Some case tables list them the other way
    // round, so pass them by field name.
    void SetSp(uint32_t real, uint32_t shown) {
        SpCollect::mCurSp = real;
        SpCollect::mCurTextSp = shown;
    }

    Ctt* ctt = nullptr;
    UIatking* hud = nullptr;
    GameObject* main = nullptr;
    GameMain* gm = nullptr;
    std::shared_ptr<net_test::Wire> wire;
};

TEST_F(HudTest, FirstStartSetsTheStartingSp) {
    EXPECT_EQ(SpCollect::CurSp(), 60u);
    EXPECT_EQ(SpCollect::CurTextSp(), 60u);
}

// The summon button tests the shown SP against the cost label, the replay flag and the 0.2 s gate.
TEST_F(HudTest, SummonGate) {
    struct Case {
        const char* name;
        uint32_t shown, real;
        const char* cost;
        bool replay;
        double since;  // seconds of game time since the last request
        bool sent;
    };
    // The second row separates the two SP values: 120 real would pay for 100, but 99 shown blocks
    // the request. In the last row the unreadable label counts as 0, and 0 shown SP is enough for
    // that.
    const Case cases[] = {
        {"enough", 100, 100, "100", false, 0.5, true},
        {"shown below cost, real above", 99, 120, "100", false, 0.5, false},
        {"replay", 500, 500, "100", true, 0.5, false},
        {"within 0.2 s", 500, 500, "100", false, 0.1, false},
        {"cost label unreadable counts as 0", 0, 0, "x", false, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wire->sent.clear();
        SetSp(c.real, c.shown);
        hud->mBtnCreatHeroSptext->set_text(c.cost);
        gm->mPlaymovie = c.replay;
        // Setting t to 0 and then stepping lets the HUD itself accumulate the elapsed time, so 0.5
        // s passes the gate and 0.1 s does not.
        hud->t = 0;
        StepFor(c.since);
        hud->CreatHeroBtn();
        EXPECT_EQ(Count(32), c.sent ? 1u : 0u);
        if (c.sent) {
            // A request that goes out restarts the gate; without this the next press would pass at
            // once.
            EXPECT_FLOAT_EQ(hud->t, 0);
        }
    }
}

// The gate counts game time: at time scale 2, 0.15 s of real time is 0.3 s of game time.
TEST_F(HudTest, SummonGateInGameTime) {
    SetSp(500, 500);
    hud->mBtnCreatHeroSptext->set_text("10");
    // Well past 0.2, so the first press is sent at once and the second one measures the gate from
    // that request.
    hud->t = 1;
    hud->CreatHeroBtn();
    ASSERT_EQ(Count(32), 1u);
    StepFor(0.1);
    hud->CreatHeroBtn();
    EXPECT_EQ(Count(32), 1u) << "two presses 0.1 s apart send one request";
    world.clock().set_time_scale(2);
    for (int i = 0; i < 3; ++i) Step(0.05);
    hud->CreatHeroBtn();
    EXPECT_EQ(Count(32), 2u);
    world.clock().set_time_scale(1);
}

// The fight data fills the own deck at level 1 with the cost of level 2.
TEST_F(HudTest, MySlotData) {
    Protocal::fight_enter_data_req::res res;
    res.data.nick = "me";
    // Only two heroes are filled in. Slot 2 held kHero from SetUp, so the expected kind 0 there
    // shows that an empty entry clears the old card rather than leaving it.
    res.data.heros[0].sid = kHero2;
    res.data.heros[1].sid = kHero;
    hud->SetMySlotData(res);
    EXPECT_EQ(hud->mName->text(), "me");
    EXPECT_EQ(UIatking::CardKind(hud->myHeroSlot[0].get()), kHero2);
    EXPECT_EQ(UIatking::CardKind(hud->myHeroSlot[1].get()), kHero);
    EXPECT_EQ(UIatking::CardKind(hud->myHeroSlot[2].get()), 0);
    // Covers the empty slots as well: they too get "+1" and 20, the cost of level 2.
    for (const auto& card : hud->myHeroSlot) {
        EXPECT_EQ(Label(card.lvl), "+1");
        EXPECT_EQ(Label(card.cost), "20");
    }
}

// The level-up answer: labels, costs, SP and the max-level state by error and by side.
TEST_F(HudTest, LevelUpAnswer) {
    // In these rows who 1 is the own side and 0 the other. The expected own cost is that of the
    // next level, so an answer of level 2 shows kCostTo[3] = 40 and level 4 shows 160. spAfter
    // follows the answer's sp only when the own side levelled up; in the other rows it stays at
    // the 200 set before the answer.
    struct Case {
        const char* name;
        uint32_t error, who, lvl, sp;
        std::string own, ownCost, other;
        uint32_t spAfter;
        std::string toast;
    };
    const Case cases[] = {
        {"own to 2", 0, 1, 2, 70, "+2", "40", "+1", 70, ""},
        {"own to 4", 0, 1, 4, 30, "+4", "160", "+1", 30, ""},
        {"own to max", 0, 1, 5, 10, "MAX", "0", "+1", 10, ""},
        {"other to 3", 0, 0, 3, 1, "+1", "20", "+3", 200, ""},
        {"other to max", 0, 0, 5, 1, "+1", "20", "MAX", 200, ""},
        {"unknown side", 0, 2, 3, 1, "+1", "20", "+1", 200, ""},
        {"no energy", 1, 0, 0, 0, "+1", "20", "+1", 200, "能量不足"},
        {"not in room", 2, 0, 0, 0, "+1", "20", "+1", 200, "玩家不在房间中"},
        {"no hero", 3, 0, 0, 0, "+1", "20", "+1", 200, "找不到英雄"},
        {"at max", 4, 0, 0, 0, "+1", "20", "+1", 200, "等级已达上限"},
        {"other error", 9, 0, 0, 0, "+1", "20", "+1", 200, ""},
    };
    // The answer is only handled while a board exists, so the map is loaded before the first
    // dispatch.
    LoadMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from level 1 again, because the HUD is shared by the rows. The cost
        // object is switched back on by hand since the max-level row leaves it inactive, and the
        // empty alert removes the previous row's toast.
        Protocal::fight_enter_data_req::res data;
        data.data.heros[0].sid = kHero;
        data.data.heros[1].sid = kHero2;
        data.data.heros[2].sid = kHero;
        hud->SetMySlotData(data);
        for (const auto& card : hud->enemyHeroSlot) card.lvl.get()->set_text("+1");
        hud->myHeroSlot[0].cost->game_object()->set_active(true);
        SetSp(200, 200);
        MessageAlert::Show("");
        LvlUp up;
        up.error = c.error;
        up.hero_sid = kHero;
        up.lvl = c.lvl;
        up.sp = c.sp;
        up.who = c.who;
        Dispatch(43, Encode(up));
        for (size_t i : {size_t(0), size_t(2)}) {  // both own cards of the kind
            EXPECT_EQ(Label(hud->myHeroSlot[i].lvl), c.own) << i;
            EXPECT_EQ(Label(hud->myHeroSlot[i].cost), c.ownCost) << i;
        }
        EXPECT_EQ(Label(hud->myHeroSlot[1].lvl), "+1") << "another kind";
        EXPECT_EQ(Label(hud->enemyHeroSlot[1].lvl), c.other);
        EXPECT_EQ(Label(hud->enemyHeroSlot[0].lvl), "+1") << "another kind";
        // At the maximum level the cost is hidden as well as set to "0"; at lower levels it stays
        // visible.
        EXPECT_EQ(hud->myHeroSlot[0].cost->game_object()->active_self(), c.ownCost != "0");
        EXPECT_EQ(SpCollect::CurSp(), c.spAfter);
        EXPECT_EQ(SpCollect::CurTextSp(), c.spAfter);
        EXPECT_EQ(MessageAlert::shown(), c.toast);
    }
}

// Without a board the answer is dropped.
TEST_F(HudTest, LevelUpAnswerWithoutBoard) {
    // Guards the premise: with a board present the same answer would set "+3" and SP 1, and the
    // checks below would mean nothing.
    ASSERT_EQ(scenesManager::inst, nullptr);
    hud->myHeroSlot[0].lvl.get()->set_text("+1");
    LvlUp up;
    up.hero_sid = kHero;
    up.lvl = 3;
    up.sp = 1;
    up.who = 1;
    SetSp(200, 200);
    Dispatch(43, Encode(up));
    EXPECT_EQ(Label(hud->myHeroSlot[0].lvl), "+1");
    EXPECT_EQ(SpCollect::CurSp(), 200u);
}

// A card is grey while the real SP is below its cost; a card at the maximum level never is.
TEST_F(HudTest, CardsGreyByRealSp) {
    struct Case {
        uint32_t real, shown;
        const char* cost;
        bool gray;
    };
    // The first two rows set real and shown SP on opposite sides of the cost, so a check against
    // the shown value would fail both. The third is the boundary: 110 SP for a cost of 110 is
    // enough. The last has cost "0", the label a card carries at the maximum level.
    const Case cases[] = {{120, 99, "110", false}, {109, 200, "110", true}, {110, 0, "110", false}, {0, 0, "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.real << " vs " << c.cost);
        hud->myHeroSlot[0].cost.get()->set_text(c.cost);
        SetSp(c.real, c.shown);
        Step();
        EXPECT_EQ(Gray(0), c.gray);
        const auto* image = hud->myHeroSlot[0]->get_component<engine::ui::Image>();
        const auto* first = hud->myHeroSlot[0]->child(0)->get_component<engine::ui::Image>();
        // Greying swaps the material on two images, the card's own and its picture in child 0, and
        // both must return to another material when the card is affordable again.
        EXPECT_EQ(const_cast<engine::ui::Image*>(image)->material() == hud->mBlackWhiteMaterial, c.gray);
        EXPECT_EQ(const_cast<engine::ui::Image*>(first)->material() == hud->mBlackWhiteMaterial, c.gray);
    }
}

// After a max-level answer the card stays released whatever the SP.
TEST_F(HudTest, MaxLevelIsNeverGrey) {
    LoadMap();
    // With a cost of 160 and the answer leaving 0 SP, the card would be grey if the maximum level
    // did not override the comparison.
    hud->myHeroSlot[0].cost.get()->set_text("160");
    LvlUp up;
    up.hero_sid = kHero;
    up.lvl = 5;
    up.sp = 0;
    up.who = 1;
    Dispatch(43, Encode(up));
    // Gives the HUD time to run its grey check after the answer; testing right after the dispatch
    // could miss a later greying.
    StepFor(0.2);
    EXPECT_FALSE(Gray(0));
    EXPECT_EQ(Label(hud->myHeroSlot[0].lvl), "MAX");
}

// A restore: the own player is found by the login pid, on either side; each side's cards and battle
// levels come from its own lists, however short.
TEST_F(HudTest, RestoredDecks) {
    struct Case {
        const char* name;
        uint64_t pid1, pid2;
        std::vector<Restore::hero> heros1, heros2;
        std::string mName;
        int own0, other0, other1;
        std::string ownLvl0, ownCost0, otherLvl0;
    };
    // A restored label has a space, "+ 3", unlike the "+3" of a level-up answer. Level 3 shows 80,
    // the cost of level 4. In the last row the login pid 11 matches neither player, so player1 is
    // taken as the own side, and the enemy's level 6 lies above the maximum of 5 and leaves its
    // label at "-".
    const Case cases[] = {
        {"own is player1", 11, 12, {{kHero, 3, 1}, {kHero2, 5, 1}}, {{kHero2, 4, 1}, {kHero, 5, 1}, {kHero, 1, 1}}, "p1",
         kHero, kHero2, kHero, "+ 3", "80", "+ 4"},
        {"own is player2", 12, 11, {{kHero2, 5, 1}}, {{kHero, 2, 1}, {kHero2, 1, 1}}, "p2", kHero, kHero2, 0, "+ 2",
         "40", "MAX"},
        {"neither", 20, 21, {{kHero2, 1, 1}}, {{kHero, 6, 1}}, "p1", kHero2, kHero, 0, "+ 1", "20", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes both decks between rows. The "-" is a marker the HUD does not write in these
        // cases, so a label still showing it was not touched, and a kind left from an earlier row
        // cannot satisfy a check.
        for (auto* cards : {&hud->myHeroSlot, &hud->enemyHeroSlot})
            for (const auto& card : *cards) {
                UIatking::CardSlot(card.get())->heroStaticDatas.reset();
                card.lvl.get()->set_text("-");
            }
        Restore res;
        res.player1.pid = c.pid1;
        res.player1.nick = "p1";
        res.player1.heros = c.heros1;
        res.player2.pid = c.pid2;
        res.player2.nick = "p2";
        res.player2.heros = c.heros2;
        // Fills both decks despite its name: the checks read the own name, kinds, level and cost
        // too.
        hud->SetEnemySlotData(res);
        EXPECT_EQ(hud->mName->text(), c.mName);
        EXPECT_EQ(UIatking::CardKind(hud->myHeroSlot[0].get()), c.own0);
        EXPECT_EQ(UIatking::CardKind(hud->enemyHeroSlot[0].get()), c.other0);
        EXPECT_EQ(UIatking::CardKind(hud->enemyHeroSlot[1].get()), c.other1);
        EXPECT_EQ(Label(hud->myHeroSlot[0].lvl), c.ownLvl0);
        EXPECT_EQ(Label(hud->myHeroSlot[0].cost), c.ownCost0);
        EXPECT_EQ(Label(hud->enemyHeroSlot[0].lvl), c.otherLvl0);
        EXPECT_EQ(Label(hud->myHeroSlot[4].lvl), "-") << "beyond the lists: unchanged";
    }
}

// The layouts of the modes.
TEST_F(HudTest, Layouts) {
    // Pvp_Pve switches these objects on and off, so they are created and assigned before the first
    // call.
    auto obj = [&](const char* name) { return world.create(name, hud->game_object()); };
    hud->dashiObj = obj("dashiObj");
    hud->Pve_round_jf = obj("Pve_round_jf");
    hud->mBloodObj1 = obj("mBloodObj1");
    hud->mBloodObj2 = obj("mBloodObj2");
    hud->timeBg = obj("timeBg");
    hud->mBtn_send = obj("mBtn_send");
    hud->btnExit = obj("btnExit")->add_component<engine::ui::Button>();
    hud->dashiTime = obj("dashiTime")->add_component<engine::ui::Text>();
    struct Case {
        int type;
        bool dashi, round, hearts, exit, timer, send;
    };
    const Case cases[] = {{1, false, false, true, true, true, false},
                          {2, false, true, false, false, true, true},
                          {3, true, false, false, false, false, false},
                          {9, true, false, false, false, false, false}};  // unchanged since 3
    // The rows share one HUD and their order matters. Each row also proves that what the previous
    // one switched on is switched off again, and type 9 only means something straight after 3,
    // whose layout it keeps while mType still changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        hud->Pvp_Pve(c.type);
        EXPECT_EQ(hud->mType, c.type);
        EXPECT_EQ(hud->dashiObj->active_self(), c.dashi);
        EXPECT_EQ(hud->Pve_round_jf->active_self(), c.round);
        EXPECT_EQ(hud->mBloodObj1->active_self(), c.hearts);
        EXPECT_EQ(hud->btnExit->game_object()->active_self(), c.exit);
        EXPECT_EQ(hud->timeBg->active_self(), c.timer);
        EXPECT_EQ(hud->mBtn_send->active_self(), c.send);
    }
    EXPECT_EQ(hud->dashiTime->text(), "00:00");
}

// A card press asks for the level-up of its kind (even at the maximum level).
TEST_F(HudTest, CardPressSendsLevelUp) {
    hud->OnCardPress(1);
    ASSERT_EQ(Count(41), 1u);
    // Reads the request back from the wire as the first frame. The body starts MSG_HEAD_SIZE bytes
    // in and takes its length from the cut; slot 1 holds kHero2, so that is the kind expected in
    // it.
    const net::FrameCut cut = net::cut_frame(wire->sent);
    ASSERT_EQ(cut.state, net::FrameCut::State::frame);
    ByteStream body(wire->sent.data() + NetSession::MSG_HEAD_SIZE, int(cut.body.size()));
    EXPECT_EQ(proto::read<Protocal::battle_hero_lvlup_req>(body).hero_sid, uint32_t(kHero2));
}

// A boss countdown in the versus layout; the result stops it.
TEST_F(HudTest, BossCountdownStopsAtTheResult) {
    hud->NextBossText = world.create("NextBossText", hud->game_object())->add_component<engine::ui::Text>();
    hud->Pvp_Pve(1);
    // The countdown shows one second less than it is given, as soon as it is set: 8 becomes 00:07.
    hud->SetNextBoss_nt(kBoss, 8);
    EXPECT_EQ(hud->NextBossText->text(), "00:07");
    // Slightly over a second, so that rounding in the summed frame times cannot leave the tick
    // just short.
    StepFor(1.01);
    EXPECT_EQ(hud->NextBossText->text(), "00:06");
    hud->Result_nt();
    StepFor(3);
    EXPECT_EQ(hud->NextBossText->text(), "00:06");
}

// The master-tournament timer: 87 resets it only when it is 4 s or more away; 90 and 91 show the
// scores; without a board they are dropped.
TEST_F(HudTest, MasterTimerAndScores) {
    hud->dashiTime = world.create("dashiTime", hud->game_object())->add_component<engine::ui::Text>();
    hud->dashiwfjf = world.create("dashiwfjf", hud->game_object())->add_component<engine::ui::Text>();
    hud->dashidfjf = world.create("dashidfjf", hud->game_object())->add_component<engine::ui::Text>();
    // Builds the body of message 87. The timer keeps one second less than cd, which is why 606
    // gives 605 below.
    auto time = [](uint32_t cd) {
        battle_great_pvp_rtime nt;
        nt.cd = cd;
        return Encode(nt);
    };
    Dispatch(87, time(100));
    // Had the message been handled, 99 s would be 1:39 and dashiMin would be 1, so 0 does show
    // that it was dropped.
    EXPECT_EQ(hud->dashiMin, 0) << "no board: dropped";
    LoadMap();
    Dispatch(87, time(606));  // 605 s left: 10:05
    EXPECT_EQ(hud->dashiMin * 60 + hud->dashiS, 605);
    StepFor(1.01);
    EXPECT_EQ(hud->dashiTime->text(), "10:04");
    Dispatch(87, time(606));  // 1 s away: kept
    EXPECT_EQ(hud->dashiMin * 60 + hud->dashiS, 604);
    // The timer stands at 604 and the message means 549, a gap of 55, so it is taken over; the
    // previous one differed by just 1.
    Dispatch(87, time(550));  // far away: reset to 549 = 09:09
    EXPECT_EQ(hud->dashiMin * 60 + hud->dashiS, 549);
    StepFor(1.0);
    EXPECT_EQ(hud->dashiTime->text(), "09:08");

    // Leaves 2 s, and stepping for 4 s runs past the end to check that the timer stops at 00:00.
    Dispatch(87, time(3));
    StepFor(4);
    EXPECT_EQ(hud->dashiTime->text(), "00:00");
    // The new value of 2 s is less than 4 s away and would normally be ignored, but a timer that
    // has run out accepts it. The text stays at 00:00 until the first tick, then 2 drops to 1 and
    // 00:01 appears.
    Dispatch(87, time(3));  // at 00:00: restarts after 1 s
    StepFor(0.5);
    EXPECT_EQ(hud->dashiTime->text(), "00:00");
    StepFor(0.55);
    EXPECT_EQ(hud->dashiTime->text(), "00:01");

    // Message 90 carries the own score and 91 the other side's; different numbers show that the
    // two labels are not swapped.
    Dispatch(90, Encode(battle_great_pvp_records_self{12}));
    Dispatch(91, Encode(battle_great_pvp_records_other{7}));
    EXPECT_EQ(hud->dashiwfjf->text(), "12");
    EXPECT_EQ(hud->dashidfjf->text(), "7");
}

// A boss warning in the versus layout starts the countdown at once.
TEST_F(HudTest, BossWarningNotice) {
    hud->NextBossText = world.create("NextBossText", hud->game_object())->add_component<engine::ui::Text>();
    hud->Pvp_Pve(1);
    LoadMap();
    Dispatch(82, Encode(battle_boss_warning_nt{kBoss, 30}));
    EXPECT_EQ(hud->NextBossText->text(), "00:29");
    // In layout 2 the same message is shown as a round: the number appears as sent, 5, without the
    // one-second deduction of the countdown.
    hud->Pvp_Pve(2);
    Dispatch(82, Encode(battle_boss_warning_nt{kBoss, 5}));
    EXPECT_EQ(hud->NextBossText->text(), "Round5");
}

}  // namespace
