// The toast and the tips box: the toast restart, each mode showing exactly its parts, the buttons, the
// matchmaking cancel answer 62, the self-hiding loading box and the level backgrounds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/UIatking.h"
#include "core/data/AccountLvl.h"
#include "core/data/TipsSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "match/AlertFightType.h"
#include "match/BattleReview.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "match/XSYD.h"
#include "social/ConversationPage.h"
#include "social/EmojiPage.h"
#include "tests/ui/ui_fixture.h"
#include "ui/common/BgItemMove.h"
#include "ui/common/UIselectbtns.h"

namespace ui_test {
namespace {

using Parts = std::set<std::string>;

// Accepts null, so a part that is not set maps to null and visible() leaves it out instead of
// crashing.
engine::GameObject* object_of(engine::Component* c) { return c ? c->game_object() : nullptr; }

// The names here are the whole vocabulary of the exact comparisons below. A part missing from this
// map can be shown by mistake without failing a test, so a new part of the box belongs here too.
std::map<std::string, engine::GameObject*> parts_of(TipsAlert* t) {
    return {
        {"box", t->box},
        {"mTitleText", object_of(t->mTitleText)},
        {"mShow_tips", object_of(t->mShow_tips)},
        {"mShow", object_of(t->mShow)},
        {"mPipeiBg", t->mPipeiBg},
        {"icon_Fight", t->icon_Fight},
        {"icon_Xietong", t->icon_Xietong},
        {"mRotationflower", t->mRotationflower},
        {"mBtnTips1", object_of(t->mBtnTips1)},
        {"mBtnTips2", object_of(t->mBtnTips2)},
        {"mBtnPipeiCancle", object_of(t->mBtnPipeiCancle)},
        {"mChangenameText", object_of(t->mChangenameText)},
        {"mBtnChangename", object_of(t->mBtnChangename)},
        {"mFiveStarsPage", t->mFiveStarsPage},
        {"mFiveStarBtn", object_of(t->mFiveStarBtn)},
        {"mFIveStar_closebtn", object_of(t->mFIveStar_closebtn)},
        {"mFiveStar_canclebtn", object_of(t->mFiveStar_canclebtn)},
        {"mQuitgameObj", t->mQuitgameObj},
        {"mQuitBtn", object_of(t->mQuitBtn)},
        {"exitGame", t->exitGame},
        {"e_btn_sure", object_of(t->e_btn_sure)},
        {"e_btn_cancle", object_of(t->e_btn_cancle)},
    };
}

// The parts a player sees now.
Parts visible(TipsAlert* t) {
    // Visibility is taken through the parents: a button whose own flag is still on does not count
    // once the box around it is off. That is how a closed box gives an empty set.
    Parts out;
    for (const auto& [name, object] : parts_of(t))
        if (object && object->active_in_hierarchy()) out.insert(name);
    return out;
}

// Stands in for the platform bridge and counts the exit calls, so a test can tell that an exit was
// handed over without leaving the game.
class ExitBridge : public channel {
public:
    int exits = 0;
    void exit_game() override { ++exits; }
};

// ---- the toast ----

class ToastTest : public WidgetTest {};

// The times add up from the first toast: the second comes at 1.5 s and is still up at 3.0 s, 1.5 s
// into its own time. After 0.6 s more it has had 2.1 s and is gone. A timer not restarted by the
// second Show would end it earlier.
TEST_F(ToastTest, ASecondToastRestartsTheShowAndReplacesTheText) {
    MessageAlert::Show("第一条");
    EXPECT_EQ(MessageAlert::shown(), "第一条");
    run(1.5);
    MessageAlert::Show("第二条");
    EXPECT_EQ(toast->showTipsText->text(), "第二条");
    // Read before another frame runs, while the scale still has the value the animation starts
    // from.
    EXPECT_FLOAT_EQ(toast->toast->local_scale().x, 0.6f);  // the pop starts over
    // Past the time the first toast would have gone, the second is still up.
    run(1.5);
    EXPECT_EQ(MessageAlert::shown(), "第二条");
    run(0.6);
    EXPECT_EQ(MessageAlert::shown(), "");
    EXPECT_FALSE(toast->toast->active_self());
    // Both texts are in the log although the second replaced the first on screen.
    EXPECT_TRUE(log.contains("toast: 第一条"));
    EXPECT_TRUE(log.contains("toast: 第二条"));
}

// With a time scale of 0 game time stands still, so the toast has to be timed by unscaled time or
// it would stay up for the whole pause.
TEST_F(ToastTest, TheToastGoesAwayWhileTheGameIsPaused) {
    world.clock().set_time_scale(0);
    MessageAlert::Show("暂停中");
    // A little longer than the shown time, so the check does not fall on the very frame in which
    // the toast ends.
    run(ToastAnim::kShownSeconds + 0.2);
    EXPECT_EQ(MessageAlert::shown(), "");
}

// ---- the modes ----

struct ModeCase {
    const char* name;
    std::function<void()> open;
    // Expected both from TipsAlert::shown() and in the title text. Empty stands for the closed
    // box, where the title text and the log are not checked.
    std::string title;
    // The exact set: a part too many fails just as a missing one does.
    Parts parts;
};

// GoogleTest finds this overload and prints the case name in its messages; without it the
// parameter would appear as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// The shared sets stand above kModes on purpose: objects in one source file are initialised in
// order of definition, and the table copies them while it is being built.
const Parts kSpinner = {"box", "mTitleText", "mRotationflower"};
// Holds neither icon, because Pipei(0) adds icon_Fight, Pipei(1) adds icon_Xietong and another
// value such as 2 adds none.
const Parts kMatching = {"box", "mTitleText", "mPipeiBg", "mShow", "mRotationflower", "mBtnPipeiCancle"};

// Takes the set by value, so the shared constant stays as it is and the caller gets an enlarged
// copy.
Parts with(Parts parts, const char* extra) {
    parts.insert(extra);
    return parts;
}

// Serves twice: each row is a test parameter and also one of the states the other modes are opened
// from. A row added here is therefore tried before and after all the others without further code.
const ModeCase kModes[] = {
    {"OpenTips", [] { TipsAlert::OpenTips("是否退出？", false); }, "通知",
     {"box", "mTitleText", "mShow_tips", "mBtnTips1", "mBtnTips2"}},
    {"PipeiVersus", [] { TipsAlert::Pipei(0); }, "匹配中", with(kMatching, "icon_Fight")},
    {"PipeiCoop", [] { TipsAlert::Pipei(1); }, "匹配中", with(kMatching, "icon_Xietong")},
    {"PipeiOther", [] { TipsAlert::Pipei(2); }, "匹配中", kMatching},
    {"TipsText", [] { TipsAlert::TipsText("服务器连接中...", true); }, "服务器连接中...", kSpinner},
    {"TipsTextAsIs", [] { TipsAlert::TipsText("第3次重连", false); }, "第3次重连", kSpinner},
    {"LGTipsText", [] { TipsAlert::LGTipsText("广告加载中"); }, "广告加载中", kSpinner},
    // The close button of the rate-us page stays hidden: Close hides it and no mode shows it.
    {"FiveStars", [] { TipsAlert::FiveStars(); }, "评价我们",
     {"box", "mTitleText", "mFiveStarsPage", "mFiveStarBtn", "mFiveStar_canclebtn"}},
    {"QuitGame", [] { TipsAlert::QuitGame(); }, "提示", {"box", "mTitleText", "mQuitgameObj", "mQuitBtn"}},
    {"ExitGame", [] { TipsAlert::ExitGame(1); }, "提示",
     {"box", "mTitleText", "exitGame", "e_btn_sure", "e_btn_cancle"}},
    {"Close", [] { TipsAlert::Close(); }, "", {}},
};

class TipsModes : public WidgetTest, public ::testing::WithParamInterface<ModeCase> {};

// Opens the mode from the closed box and on top of each mode, itself included. With 11 rows that
// is 12 starting points per mode, which brings out a part that one mode switches on and the next
// does not switch off.
TEST_P(TipsModes, ShowExactlyTheirPartsAfterAnyOtherMode) {
    const ModeCase& mode = GetParam();
    // From the closed box and from every mode in turn.
    std::vector<const ModeCase*> before = {nullptr};
    for (const ModeCase& m : kModes) before.push_back(&m);
    for (const ModeCase* previous : before) {
        SCOPED_TRACE(previous ? previous->name : "closed");
        // Each round starts closed, so what is left over can only come from the one previous mode
        // named in the trace.
        TipsAlert::Close();
        if (previous) previous->open();
        mode.open();
        EXPECT_EQ(visible(tips), mode.parts);
        EXPECT_EQ(TipsAlert::shown(), mode.title);
        if (!mode.title.empty()) { EXPECT_EQ(tips->mTitleText->text(), mode.title); }
    }
    if (!mode.title.empty()) { EXPECT_TRUE(log.contains("tips: " + mode.title)); }
}

// What a mode shows never overlaps: the title, the tip line, the notice body, the spinner (turned any
// way) and the buttons each have their own place, and a toast shown at the same time covers none of them.
TEST_P(TipsModes, PartsShownTogetherDoNotOverlap) {
    const ModeCase& mode = GetParam();
    mode.open();
    MessageAlert::Show("战斗已经开始");
    // Texts, spinner, toast and buttons are compared. The box and the page objects are not in the
    // list, so a button lying on its own page is not taken for an overlap.
    std::vector<engine::GameObject*> parts = {tips->mTitleText->game_object(), tips->mShow->game_object(),
                                              tips->mShow_tips->game_object(), tips->mRotationflower,
                                              toast->toast};
    for (engine::ui::Button* b : {tips->mBtnTips1, tips->mBtnTips2, tips->mBtnPipeiCancle, tips->mFiveStarBtn,
                                  tips->mFiveStar_canclebtn, tips->mQuitBtn, tips->e_btn_sure, tips->e_btn_cancle})
        parts.push_back(b->game_object());
    for (int frame = 0; frame < 20; ++frame) {  // the spinner turns through every angle it shows
        step();
        // Gathered anew in every frame, because the rectangles change as the spinner turns and the
        // toast moves through its animation.
        std::vector<std::pair<std::string, engine::ui::Rect>> shown;
        for (engine::GameObject* o : parts)
            if (o->active_in_hierarchy()) shown.emplace_back(o->name(), o->get_component<engine::ui::RectTransform>()->screen_rect());
        // The second index starts after the first, so each pair is compared once and no part with
        // itself.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::ui::Rect& a = shown[i].second;
                const engine::ui::Rect& b = shown[j].second;
                // Two rectangles are apart when one ends before the other begins on at least one
                // axis. Touching edges count as apart: x 0 with width 100 beside x 100 passes.
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << shown[i].first << " overlaps " << shown[j].first << " at frame " << frame;
            }
    }
}

// The row name becomes part of the test name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TipsModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

class TipsTest : public WidgetTest {};

// Callers may ask for a mode before a box exists or after it is gone. The static calls then still
// record the title, so shown() answers correctly with no object to draw on.
TEST_F(TipsTest, WithoutABoxTheModesOnlyKeepWhatIsShown) {
    world.destroy(tips->game_object());
    // Lets the destruction take effect, after which inst must be null.
    step();
    ASSERT_EQ(TipsAlert::inst, nullptr);
    TipsAlert::LGTipsText("广告加载中");
    EXPECT_EQ(TipsAlert::shown(), "广告加载中");
    TipsAlert::Close();
    EXPECT_EQ(TipsAlert::shown(), "");
    TipsAlert::ExitGame(1);
    EXPECT_EQ(TipsAlert::shown(), "提示");
}

TEST_F(TipsTest, PlatformExitLeavesTheBoxAsItWas) {
    auto* bridge = kept("channel")->add_component<ExitBridge>();
    // Ends any routine the added component may have started, so that ExitGame is what drives the
    // bridge here.
    bridge->stop_all_routines();
    TipsAlert::Pipei(0);
    // Taken with the matchmaking box open; the same set must be found after the exit call.
    const Parts before = visible(tips);
    // The argument chooses the way out: 1 opens the box's own exit question, as in the mode table,
    // while 2 goes to the bridge and touches neither parts nor title.
    TipsAlert::ExitGame(2);
    EXPECT_EQ(bridge->exits, 1);
    EXPECT_EQ(visible(tips), before);
    EXPECT_EQ(TipsAlert::shown(), "匹配中");
}

TEST_F(TipsTest, TheMatchmakingTipComesFromTheTipsTable) {
    struct Case {
        const char* name;
        std::vector<std::string> tips;
        bool table;
    };
    const Case cases[] = {
        {"ThreeTips", {"提示一", "提示二", "提示三"}, true},
        {"EmptyTable", {}, true},
        {"NoTable", {}, false},
    };
    // A fixed seed gives the same draws on every run, so 60 openings either bring up all three
    // tips each time or never do; the test cannot fail now and then.
    world.service<engine::Platform>().random().seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* holder = world.create("dbconfig");
        // The holder exists in every case. NoTable differs from EmptyTable in having no TipsSD
        // component on it.
        if (c.table) {
            auto* table = holder->add_component<TipsSD>();
            for (size_t i = 0; i < c.tips.size(); ++i) {
                TipsSD::Record r;
                r.id = static_cast<int32_t>(i + 1);
                r.desc = c.tips[i];
                table->records.push_back(r);
            }
        }
        std::set<std::string> seen;
        for (int i = 0; i < 60; ++i) {
            TipsAlert::Pipei(0);
            seen.insert(tips->mShow->text());
        }
        // With no tips the line must be set to empty, not left alone: a text remaining from the
        // ThreeTips case would turn up in the set and fail the comparison.
        const std::set<std::string> expected =
            c.tips.empty() ? std::set<std::string>{""} : std::set<std::string>(c.tips.begin(), c.tips.end());
        EXPECT_EQ(seen, expected);
        // The old table has to be gone before the next case creates its own holder of the same
        // name; the step completes the removal.
        world.destroy(holder);
        step();
    }
}

// Counted from LGTipsText: 10 s and 4.9 s make 14.9 s, with the box still up; 0.2 s more passes 15
// s and closes it, although another mode has taken it over meanwhile.
TEST_F(TipsTest, TheLoadingBoxHidesWhateverIsUpFifteenSecondsLater) {
    TipsAlert::LGTipsText("广告加载中");
    run(10);
    EXPECT_EQ(TipsAlert::shown(), "广告加载中");
    TipsAlert::TipsText("恢复战斗中", true);  // no other mode stops the timer
    run(4.9);
    EXPECT_EQ(TipsAlert::shown(), "恢复战斗中");
    run(0.2);
    EXPECT_EQ(TipsAlert::shown(), "");
    // The loading flag has to go down together with the box.
    EXPECT_FALSE(tips->LoadingLG);

    // Game time: a time scale of 0 holds the timer.
    TipsAlert::LGTipsText("支付中");
    world.clock().set_time_scale(0);
    // These 30 s count for nothing at scale 0. Once the scale is 1 again the full 15 s still have
    // to pass, hence the 15.1 s below.
    run(30);
    EXPECT_EQ(TipsAlert::shown(), "支付中");
    world.clock().set_time_scale(1);
    run(15.1);
    EXPECT_EQ(TipsAlert::shown(), "");
}

// The last argument of TipsText decides whether the title follows the language. The second call
// must undo the tie made by the first, or RefreshAll would bring back the first title; Pipei then
// ties the title to the language again.
TEST_F(TipsTest, ATitleShownAsItIsKeepsAcrossALanguageRefresh) {
    TipsAlert::TipsText("服务器连接中...", true);
    TipsAlert::TipsText("第3次重连", false);
    ModifyLanguage::RefreshAll();
    EXPECT_EQ(tips->mTitleText->text(), "第3次重连");
    TipsAlert::Pipei(0);
    ModifyLanguage::RefreshAll();
    EXPECT_EQ(tips->mTitleText->text(), "匹配中");
}

// The preference key ends in the player's id, so only the entry for 4242 drops from 1 to 0 and the
// one for 7 stays 1. The default of -1 tells a missing entry from a stored 0.
TEST_F(TipsTest, RateUsMarksThePromptShownForThePlayer) {
    UILogin::loginRes.pid = 4242;
    world.prefs().set_int("IOS_PopupWindow4242", 1);
    world.prefs().set_int("IOS_PopupWindow7", 1);
    TipsAlert::FiveStars();
    EXPECT_EQ(world.prefs().get_int("IOS_PopupWindow4242", -1), 0);
    EXPECT_EQ(world.prefs().get_int("IOS_PopupWindow7", -1), 1);
}

// ---- the buttons ----

struct ButtonCase {
    const char* name;
    // Set as channel::channelId before the box opens. The rate button depends on it: channel 2
    // opens the store page, channel 1 just hides the box.
    uint32_t channel_id;
    std::function<void()> open;
    // A function and not a pointer, because the table is built before any fixture has created a
    // box.
    std::function<engine::ui::Button*(TipsAlert*)> button;
    // The exact request ids sent by the tap, in order; an empty list means the button must send
    // nothing.
    std::vector<uint32_t> sent;
    std::vector<std::string> urls;
    bool quits;
    bool click_sound;
    // True where the title must still be up after the tap: the two quitting buttons, and the
    // matchmaking cancel, which sends 61 and leaves the closing to the server's answer.
    bool box_stays;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// Defined before kButtons, which copies it during initialisation.
const std::string kMarket = "market://details?id=" + std::string(TipsAlert::kAppId);

const ButtonCase kButtons[] = {
    {"ConfirmLeavesTheBattle", 1, [] { TipsAlert::OpenTips("是否退出？", false); },
     [](TipsAlert* t) { return t->mBtnTips1; }, {52}, {}, false, true, false},
    {"CancelNotice", 1, [] { TipsAlert::OpenTips("是否退出？", false); },
     [](TipsAlert* t) { return t->mBtnTips2; }, {}, {}, false, true, false},
    {"CancelMatchmakingWaitsForTheAnswer", 1, [] { TipsAlert::Pipei(0); },
     [](TipsAlert* t) { return t->mBtnPipeiCancle; }, {61}, {}, false, true, true},
    {"RateOnChannel2OpensTheStore", 2, [] { TipsAlert::FiveStars(); },
     [](TipsAlert* t) { return t->mFiveStarBtn; }, {}, {kMarket}, false, false, false},
    {"RateElsewhereOnlyHides", 1, [] { TipsAlert::FiveStars(); }, [](TipsAlert* t) { return t->mFiveStarBtn; },
     {}, {}, false, false, false},
    {"RateLater", 2, [] { TipsAlert::FiveStars(); }, [](TipsAlert* t) { return t->mFiveStar_canclebtn; }, {}, {},
     false, true, false},
    {"Quit", 1, [] { TipsAlert::QuitGame(); }, [](TipsAlert* t) { return t->mQuitBtn; }, {}, {}, true, false, true},
    {"ExitSure", 1, [] { TipsAlert::ExitGame(1); }, [](TipsAlert* t) { return t->e_btn_sure; }, {}, {}, true,
     false, true},
    {"ExitCancel", 1, [] { TipsAlert::ExitGame(1); }, [](TipsAlert* t) { return t->e_btn_cancle; }, {}, {}, false,
     false, false},
};

class TipsButtons : public WidgetTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TipsButtons, DoWhatTheyShow) {
    const ButtonCase& c = GetParam();
    connect();
    channel::channelId = c.channel_id;
    c.open();
    // Read before the tap, as the title to expect afterwards when the box stays.
    const std::string title = TipsAlert::shown();
    // Forgets sounds recorded while opening, so the one-shot list holds those of the tap.
    recorder().clear();
    // The tap goes through the event system and must land, which also proves that the button is
    // visible and not covered by another part.
    ASSERT_TRUE(driver.tap(c.button(tips)->game_object()));
    step();
    EXPECT_EQ(sent_ids(), c.sent);
    auto& platform = world.service<engine::Platform>();
    EXPECT_EQ(platform.opened_urls(), c.urls);
    EXPECT_EQ(platform.quit_requested(), c.quits);
    EXPECT_EQ(one_shots(), c.click_sound ? std::vector<std::string>{"audio/UIBtnDown"} : std::vector<std::string>{});
    EXPECT_EQ(TipsAlert::shown(), c.box_stays ? title : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TipsButtons, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

// While an XSYD object exists the cancel request is held back, yet the button still clicks: no id
// is sent but the sound is played.
TEST_F(TipsTest, TheCancelButtonSendsNothingWhileTheTutorialRuns) {
    connect();
    engine::GameObject* tutorial = world.create("XSYD");
    tutorial->add_component<XSYD>();
    TipsAlert::Pipei(0);
    driver.tap(object_of(tips->mBtnPipeiCancle));
    step();
    EXPECT_TRUE(sent_ids().empty());
    EXPECT_EQ(one_shots().back(), "audio/UIBtnDown");

    // Once the tutorial object is gone the cancel request goes out.
    world.destroy(tutorial);
    driver.tap(object_of(tips->mBtnPipeiCancle));
    step();
    // The list has not been cleared since connecting, so a single 61 also confirms that the first
    // tap sent nothing, not even late.
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{61});
}

// Walks through the whole return from a replay: normal speed, replay stopped, lobby pages up,
// battle and result pages down, lobby music queued, and the empty scene loaded shortly after.
TEST_F(TipsTest, ConfirmInsideAReplayGoesBackToTheLobby) {
    connect();
    // The first argument is a null pointer used only for its type, from which T is deduced; it is
    // never dereferenced. Each page starts in the state opposite to the one expected later, so
    // every check needs a real change.
    auto page = [&](auto* type_tag, const char* name, bool shown) {
        using T = std::remove_pointer_t<decltype(type_tag)>;
        engine::GameObject* o = kept(name);
        T* p = o->add_component<T>();
        o->set_active(shown);
        return p;
    };
    auto* tabs = page(static_cast<UIselectbtns*>(nullptr), "UIselectbtns", false);
    auto* hud = page(static_cast<UIatking*>(nullptr), "UIatking", true);
    auto* deco = page(static_cast<BgItemMove*>(nullptr), "BgItemMove", false);
    auto* result = page(static_cast<UIjiesuan*>(nullptr), "UIjiesuan", true);
    auto* coop = page(static_cast<UIjiesuanxietong*>(nullptr), "UIjiesuanxietong", true);
    auto* master = page(static_cast<UIjiesuandashi*>(nullptr), "UIjiesuandashi", true);
    auto* emoji = page(static_cast<EmojiPage*>(nullptr), "EmojiPage", true);
    emoji->mOpenPage = world.create("mOpenPage", emoji->game_object());
    // Makes this a replay. The same button sends the battle exit request 52 when there is none, as
    // the button table shows.
    BattleReview::Create();
    bool empty_loaded = false;
    // Registers a scene of that name whose builder sets the flag, so the load can be observed
    // without real scene content.
    world.service<engine::Scenes>().register_scene("empty", [&](engine::World&) { empty_loaded = true; });
    audio->PlayPvpBGMusic();
    run(0.5);
    // Stands for a replay running at four times speed; leaving it must bring the scale back to 1,
    // or the lobby would run too fast.
    world.clock().set_time_scale(4);

    TipsAlert::OpenTips("是否退出当前视频？", true);
    driver.tap(object_of(tips->mBtnTips1));
    step();
    EXPECT_EQ(world.clock().time_scale(), 1);
    EXPECT_TRUE(log.contains("BattleReview: stop review"));
    EXPECT_TRUE(page::shown(tabs));
    EXPECT_FALSE(page::shown(hud));
    EXPECT_TRUE(page::shown(deco));
    EXPECT_FALSE(page::shown(result));
    EXPECT_FALSE(page::shown(coop));
    EXPECT_FALSE(page::shown(master));
    EXPECT_FALSE(emoji->mOpenPage->active_self());
    EXPECT_EQ(audio->mvcd, -1);  // the lobby music waits for the fade-out
    // The lobby clip is only waiting at this point. After the 0.3 s below it is the clip in the
    // player itself.
    EXPECT_EQ(audio->wmusic, audio->CommonBGM[0]);
    EXPECT_TRUE(sent_ids().empty());  // no battle exit request from a replay
    EXPECT_EQ(TipsAlert::shown(), "");
    run(0.3);
    EXPECT_TRUE(empty_loaded);
    EXPECT_EQ(audio->mplayer->clip(), audio->CommonBGM[0]);
}

// ---- the matchmaking cancel answer ----

struct CancelCase {
    const char* name;
    // The payload of answer 62, one status byte. The empty body checks that an answer too short to
    // read changes nothing.
    net_test::Bytes body;
    bool box_stays;
    std::string toast;
    // Any status that can be read closes the waiting panel, even the unknown 9; the empty body
    // leaves it open.
    bool wait_panel_closed;
    // The battle began without its start answer (none is loaded here): its restore is asked.
    bool restores = false;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

// Status 0 closes the box silently and 1 closes it with a toast. For 2 and for unknown values the
// box stays, since the player has not left the matchmaking.
const CancelCase kCancelAnswers[] = {
    {"Cancelled", {0}, false, "", true},
    {"NoLongerInARoom", {1}, false, "不在房间了", true},
    {"BattleBegun", {2}, true, "战斗已经开始", true, true},
    {"UnknownStat", {9}, true, "", true},
    {"BodyTooShort", {}, true, "", false},
};

class CancelAnswer : public WidgetTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelAnswer, ClosesTheBoxOrSaysWhy) {
    const CancelCase& c = GetParam();
    connect();
    engine::GameObject* chat = kept("ConversationPage");
    auto* conversation = chat->add_component<ConversationPage>();
    conversation->WaitOhterPage = world.create("wait", chat);
    TipsAlert::Pipei(1);
    // Queued on the fake connection as a complete frame; the next step reads and handles it.
    wire->incoming.push_back(net_test::frame(62, c.body));
    step();
    EXPECT_EQ(TipsAlert::shown(), c.box_stays ? "匹配中" : "");
    EXPECT_EQ(MessageAlert::shown(), c.toast);
    EXPECT_EQ(!conversation->WaitOhterPage->active_self(), c.wait_panel_closed);
    if (c.box_stays) {
        // The cancel button can be pressed again.
        driver.tap(object_of(tips->mBtnPipeiCancle));
        step();
        // The order matters: the restore request 30 goes out when the answer is handled, the 61
        // only with the tap after it.
        const std::vector<uint32_t> sent = c.restores ? std::vector<uint32_t>{30, 61} : std::vector<uint32_t>{61};
        EXPECT_EQ(sent_ids(), sent);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelAnswer, ::testing::ValuesIn(kCancelAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- level backgrounds ----

TEST_F(TipsTest, TheLevelBackgroundFollowsTheAccountLevel) {
    engine::GameObject* holder = world.create("dbconfig");
    auto* levels = holder->add_component<AccountLvl>();
    for (int lvl = 1; lvl <= 25; ++lvl) {
        AccountLvl::Record r;
        // The id is the experience at which a level begins: level 1 at 0, level 4 at 300, level 20
        // at 1900. There are 25 levels but 21 backgrounds, so the highest levels have to share the
        // last one.
        r.id = (lvl - 1) * 100;
        r.lvl = lvl;
        levels->records.push_back(r);
    }
    engine::GameObject* entry = kept("AlertFightType");
    auto* dialogs = entry->add_component<AlertFightType>();
    std::vector<AlertFight*> fights;
    // Both dialogs get a background of their own, because one refresh has to update them along
    // with the tips box.
    for (const char* name : {"versus", "coop"}) {
        engine::GameObject* dialog = world.create(name, entry);
        AlertFight* fight = dialog->add_component<AlertFight>();
        fight->mPipeiBg = world.create("bg", dialog)->add_component<engine::ui::Image>();
        dialogs->Alerts.push_back(dialog);
        fights.push_back(fight);
    }
    auto* image = tips->mPipeiBg->child(0)->get_component<engine::ui::Image>();
    // A copy, not a reference: the loop below shortens the list in the box and still needs the
    // full one to refill it and to look up the expected sprite.
    const auto all = tips->mDengjiBg;
    ASSERT_EQ(all.size(), 21u);

    struct Case {
        int exp;
        size_t backgrounds;  // how many the list holds
        int expected;        // index into the list, -1 for none
    };
    // The index is the level less one, held to the end of the list. Experience 50 is level 1,
    // index 0; 1900 is level 20, index 19; 2400 is level 25, whose index 24 is cut to 20. With 5
    // backgrounds, 1900 gives 4.
    const Case cases[] = {
        {0, 21, 0}, {50, 21, 0}, {1900, 21, 19}, {2000, 21, 20}, {2400, 21, 20},
        // A short list gives its last background instead of reading past it; an empty one gives none.
        {1900, 5, 4}, {300, 5, 3}, {0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exp " << c.exp << ", " << c.backgrounds << " backgrounds");
        tips->mDengjiBg.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.backgrounds));
        // Cleared for each case, here and in the dialogs, so a sprite left by the previous case
        // cannot satisfy the check.
        image->set_sprite(nullptr);
        for (AlertFight* f : fights) f->mPipeiBg->set_sprite(nullptr);
        Playerdata::Exp = c.exp;
        TipsAlert::RefreshMiddleBgIcon();
        const TipsAlert::SpriteRef expected = c.expected < 0 ? nullptr : all[static_cast<size_t>(c.expected)];
        EXPECT_EQ(image->sprite(), expected);
        for (AlertFight* f : fights) EXPECT_EQ(f->mPipeiBg->sprite(), expected);
    }
}

}  // namespace
}  // namespace ui_test
