// Shared set-up of the hero tests: a world with small hero, level-up and crit tables, the shared card
// sprites, the hero page with a recording view, hero cards built as the card template builds them, and a
// logic session over a scripted transport that shows what is sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/data/CritsGlobalSD.h"
#include "core/data/HeroSD.h"
#include "core/data/HeroUpSD.h"
#include "core/net/ByteStream.h"
#include "core/net/NetSession.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UISlotQuality.h"
#include "heroes/UIheromainpage.h"
#include "tests/net/fake_servers.h"
#include "tests/net/net_util.h"
#include "ui/common/AudioMgr.h"

namespace heroes_test {

using engine::GameObject;
using hero_pd = Protocal::hero_pd;
using HeroList = std::vector<hero_pd>;

// Records what the model asks of the page's drawing.
struct RecordingView : UIheromainpage::View {
    std::vector<std::string> calls;
    HeroList owned, notOwned;

    void ReturnAllRows() override { calls.push_back("ReturnAllRows"); }
    void ShowOwnedHero(size_t, const hero_pd& h) override { owned.push_back(h); }
    void ShowNotOwnedHero(size_t, const hero_pd& h) override { notOwned.push_back(h); }
    void CreateNotGetTitle() override { calls.push_back("CreateNotGetTitle"); }
    void DestroyNotGetTitle() override { calls.push_back("DestroyNotGetTitle"); }
    void RefreshTwoGroupHeros() override { calls.push_back("RefreshTwoGroupHeros"); }
    void RefreshRedPoint() override { calls.push_back("RefreshRedPoint"); }
    void SetTeamToggle(int t) override { calls.push_back("SetTeamToggle " + std::to_string(t)); }
    void ResetView() override { calls.push_back("ResetView"); }
    void SetListScrolling(bool on) override { calls.push_back(on ? "scroll on" : "scroll off"); }

    bool called(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
};

inline std::vector<uint32_t> sids(const HeroList& list) {
    std::vector<uint32_t> out;
    for (const hero_pd& h : list) out.push_back(h.sid);
    return out;
}

template <typename Record>
net_test::Bytes encode(const Record& record) {
    ByteStream s(NetSession::kBodyLimit);
    proto::write(s, record);
    return net_test::Bytes(s.mBuff, s.mBuff + s.mSeek);
}

// Heroes of the table: id, quality, base level. 1..6 can be owned or not; 100 and 101 are never offered.
struct HeroDef {
    int id, quality, olevel;
};
inline constexpr HeroDef kHeroes[] = {{1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 2, 1}, {5, 3, 3},
                                      {6, 4, 5}, {7, 1, 1}, {100, 1, 1}, {101, 2, 1}};

// Level-up price by current level (the same for every quality): level 3 needs 10 cards and 200 coins.
inline const std::vector<int32_t> kUpCards = {0, 2, 4, 10, 10, 20, 20, 30, 30, 40, 40, 50, 50, 60, 60, 70, 70, 80, 0};
inline const std::vector<int32_t> kUpCoins = {0, 50, 100, 200, 200, 300, 300, 400, 400, 500,
                                              500, 600, 600, 700, 700, 800, 800, 900, 0};

class HeroTest : public testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        GameObject* tables = world.create("dbconfig");
        heroTable = tables->add_component<HeroSD>();
        for (const HeroDef& d : kHeroes) {
            HeroSD::Record r;
            r.id = d.id;
            r.name = "hero" + std::to_string(d.id);
            r.icon = "heroicon/" + std::to_string(d.id);
            r.quality = d.quality;
            r.olevel = d.olevel;
            heroTable->records.push_back(r);
        }
        auto* ups = tables->add_component<HeroUpSD>();
        for (int q = 1; q <= 4; ++q) {
            HeroUpSD::Record r;
            r.id = q;
            r.card = kUpCards;
            r.coin = kUpCoins;
            ups->records.push_back(r);
        }
        // Crit by level: 0.1 at level 3, 0.7 at level 7, 1 at level 18, 0 elsewhere.
        auto* crits = tables->add_component<CritsGlobalSD>();
        for (int l = 1; l <= 18; ++l) {
            CritsGlobalSD::Record r;
            r.id = l;
            r.add = l == 3 ? 0.1f : l == 7 ? 0.7f : l == 18 ? 1.0f : 0.0f;
            crits->records.push_back(r);
        }

        auto& resources = world.service<engine::Resources>();
        for (const HeroDef& d : kHeroes) resources.register_asset("heroicon/" + std::to_string(d.id), engine::Sprite{});
        quality = world.create("UISlotQuality")->add_component<UISlotQuality>();
        for (int q = 0; q < 4; ++q)
            quality->mAllQualitySlots[size_t(q)] = resources.register_asset("frame/" + std::to_string(q + 1), engine::Sprite{});
        quality->mYellowSprite = resources.register_asset("bar/yellow", engine::Sprite{});
        quality->mGreenSprite = resources.register_asset("bar/green", engine::Sprite{});

        page = world.create("UIheromainpage")->add_component<UIheromainpage>();
        page->mView = &view;
        session = net_test::attach_fake_servers(world.create("Servers"), wire);
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& l : log.lines()) std::fprintf(stderr, "  | %s\n", l.text.c_str());
        ResetStatics();
    }

    static void ResetStatics() {
        NetSession::mMsgL.clear();
        UILogin::loginRes = {};
        Playerdata::Coins = 0;
        AudioMgr::SoundEnable = true;
    }

    // A card as the card template builds it: frame image, icon, name, level text, quality label, the
    // progress group (slider with its bar image, count text), red point and effect point.
    UIHeroSlot* MakeCard(GameObject* parent = nullptr, int type = 0, const std::string& name = "card") {
        GameObject* o = world.create(name, parent);
        o->add_component<engine::ui::Image>();
        auto* card = o->add_component<UIHeroSlot>();
        card->Types = type;
        card->heroIcon = world.create("icon", o)->add_component<engine::ui::Image>();
        card->heroName = world.create("name", o)->add_component<engine::ui::Text>();
        card->heroLvl = world.create("lvl", o)->add_component<engine::ui::Text>();
        card->quailtyDirc = world.create("quality", o)->add_component<engine::ui::Text>();
        GameObject* cards = world.create("cards", o);
        GameObject* bar = world.create("bar", cards);
        bar->add_component<engine::ui::Slider>();
        world.create("background", bar);
        world.create("fill", world.create("fillArea", bar))->add_component<engine::ui::Image>();
        world.create("count", cards)->add_component<engine::ui::Text>();
        card->mCards = cards;
        GameObject* red = world.create("red", o);
        red->set_active(false);
        card->RedPoint = red;
        card->mSlotEffectPoint = world.create("effects", o);
        return card;
    }

    // Three team rows of five team cards, and the five home positions.
    void BuildTeamRows() {
        for (int t = 0; t < 3; ++t) {
            GameObject* row = world.create("team" + std::to_string(t), page->game_object());
            for (int s = 0; s < 5; ++s) {
                UIHeroSlot* card = MakeCard(row, UIHeroSlot::kTeam, "slot" + std::to_string(s));
                card->mPosYoffset = 0.5f;
            }
            page->mHeroTeams[size_t(t)] = row;
        }
        for (int s = 0; s < 5; ++s) {
            GameObject* home = world.create("home" + std::to_string(s), page->game_object());
            home->set_local_position({float(s) * 100, 0, 0});
            page->mSlotpos[size_t(s)] = home;
        }
    }

    static std::string CountText(const UIHeroSlot* c) { return c->mCards->child(1)->get_component<engine::ui::Text>()->text(); }
    static float BarSlider(const UIHeroSlot* c) { return c->mCards->child(0)->get_component<engine::ui::Slider>()->value(); }
    static std::string BarSprite(const UIHeroSlot* c) {
        const auto& s = c->mCards->child(0)->child(1)->child(0)->get_component<engine::ui::Image>()->sprite();
        return s ? s->path : "";
    }
    static bool RedShown(const UIHeroSlot* c) { return c->RedPoint->active_self(); }

    // A login answer with these heroes and teams, made the kept answer.
    void SetLogin(const HeroList& heros, std::array<std::array<uint32_t, 5>, 3> teams, uint32_t plantTeam_id = 0) {
        UILogin::loginRes = {};
        UILogin::loginRes.heros = heros;
        UILogin::loginRes.teams = teams;
        UILogin::loginRes.plantTeam_id = plantTeam_id;
    }

    using Sent = net_test::SentFrame;
    std::vector<Sent> SentFrames() {
        world.step(1.0 / 45);
        return net_test::split_frames(wire->sent);
    }
    // The one frame sent since the start is the team change 120 of team 0 from one hero to another.
    void ExpectTeamChangeSent(uint32_t from_sid, uint32_t to_sid) {
        const auto sent = SentFrames();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 120u);
        Protocal::set_enter_fight_hero_req expected;
        expected.team = 0;
        expected.from_sid = from_sid;
        expected.to_sid = to_sid;
        EXPECT_EQ(sent[0].body, encode(expected));
    }

    // A page made on a hidden object, so that it is not shown before the test shows it.
    template <typename T>
    T* HiddenPage(const char* name) {
        GameObject* o = world.create(name);
        o->set_active(false);
        return o->add_component<T>();
    }

    // Hands a record to the handler of its id, as if the logic session had received it.
    template <typename Record>
    void Deliver(const Record& record) {
        ByteStream s(NetSession::kBodyLimit);
        proto::write(s, record);
        s.mSeek = 0;
        NetSession::mMsgL[Record::id](session, s, Record::id);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0 / 45);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.step(0.05);
    }

    RecordingView view;
    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<net_test::Wire> wire = std::make_shared<net_test::Wire>();
    HeroSD* heroTable = nullptr;
    UISlotQuality* quality = nullptr;
    UIheromainpage* page = nullptr;
    NetSession* session = nullptr;
};

}  // namespace heroes_test
