/*
 * Guides a new player from the lobby through a first versus battle, then hands over to a second
 * chain of steps. awake builds each step as a hidden layer under one body, start connects the
 * buttons, and update shows the body and keeps the step buttons on the controls they stand for.
 * Taps drive steps one to three; after the fourth summon, timed routines show the remaining hints.
 * isOpenXSYD marks the tutorial's own match and chain_ the second chain, and the battle callbacks
 * check these before acting. Progress goes out through Datareport and End.
 */
#include "match/XSYD.h"

#include "battle/SceneCam.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/platform/DataReport.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/ServerMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "match/AlertFightType.h"
#include "match/UIfightmainpage.h"
#include "match/XSYDParts.h"
#include "progression/QiandaoPage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;

namespace {

using L = LocalLanguage;
using namespace xsyd;

// The finger points down: it rests this far above the spot it points at (interface units).
constexpr float kFingerLift = 70;

}  // namespace

namespace xsyd {

// Works on the graphics present at the time of the call, so it has to run after the children are
// built; a graphic added later could still catch taps.
void pass_taps(GameObject* object) {
    for (auto* g : object->get_components_in_children<engine::ui::Graphic>(true)) g->set_raycast_target(false);
}

// With translate the label receives the raw text and the flag. Without it the text is translated
// here once and the label is told not to, which suits hints whose later texts are composed from
// translated parts. The label is inset from the panel: 900 x 260 leaves 840 x 150.
engine::ui::Text* hint(GameObject* parent, const char* name, std::string_view text, Vec2 pos, Vec2 size, bool translate) {
    kit::Panel p = kit::panel(parent, name, "提示", size, pos, {.closable = false});
    engine::ui::Text* t = kit::label(p.content, "text", translate ? text : L::L(text), {size.x - 60, size.y - 110},
                                     {0, -8}, kit::kBodySize, translate);
    t->set_color(kit::palette::kInk);
    pass_taps(p.root);
    return t;
}

GameObject* finger(GameObject* parent, const char* name, bool up) {
    GameObject* f = widgets::rect(parent, name, {110, 110});
    auto* image = f->add_component<engine::ui::Image>();
    image->set_sprite(f->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(up ? "finger_up" : "finger")));
    // The finger lies near or over the button it points at, so it must not take the tap itself.
    image->set_raycast_target(false);
    return f;
}

// The frame keeps its raycast target, unlike marker's, because it is the button's tap area.
// finger_out is written only when a finger is made; otherwise the caller's pointer keeps its
// value.
engine::ui::Button* step_button(GameObject* parent, const char* name, GameObject** finger_out, bool with_finger,
                                float finger_below) {
    engine::ui::Image* frame = widgets::image(parent, name, {300, 140}, {}, {1.0f, 0.81f, 0.24f, 0.35f});
    auto* button = frame->game_object()->add_component<engine::ui::Button>();
    button->set_target_graphic(frame);
    if (!with_finger) return button;
    // A finger lowered under its button points up at it; otherwise it rests above and points down.
    const bool below = finger_below > 0;
    // A finger_below of 130 puts the upward finger at y -130; 0 or less gives the downward finger
    // at y 120.
    GameObject* f = finger(frame->game_object(), (std::string(name) + "_finger").c_str(), below);
    if (auto* rt = f->get_component<engine::ui::RectTransform>())
        rt->set_anchored_position({0, below ? -finger_below : 120.0f});
    if (finger_out) *finger_out = f;
    return button;
}

GameObject* marker(GameObject* parent, const char* name) {
    engine::ui::Image* frame = widgets::image(parent, name, {300, 140}, {}, {1.0f, 0.81f, 0.24f, 0.35f});
    frame->set_raycast_target(false);
    return frame->game_object();
}

engine::ui::RectTransform* rect_of(const GameObject* o) {
    return o ? o->get_component<engine::ui::RectTransform>() : nullptr;
}

// Fits the marker to the target's screen rectangle, converted into the space of the marker's
// parent, so the two may sit on different canvases. Local corners (-100, -50) and (200, 50) give
// position (50, 0) and size 300 x 100. When a rect is missing or a conversion fails it returns
// false and leaves the marker unchanged.
bool put_over(GameObject* marker, const GameObject* target) {
    engine::ui::RectTransform* t = rect_of(target);
    engine::ui::RectTransform* m = rect_of(marker);
    engine::ui::RectTransform* parent = m ? m->parent_rect_transform() : nullptr;
    if (!t || !parent) return false;
    const engine::ui::Rect r = t->screen_rect();
    const auto lo = parent->screen_to_local(r.min());
    const auto hi = parent->screen_to_local(r.max());
    if (!lo || !hi) return false;
    m->set_anchored_position({(lo->x + hi->x) / 2, (lo->y + hi->y) / 2});
    m->set_size_delta({std::abs(hi->x - lo->x), std::abs(hi->y - lo->y)});
    return true;
}

}  // namespace xsyd

// ---- building ----

void XSYD::awake() {
    engine::SingleInstance<XSYD>::awake();
    widgets::ensure_canvas(game_object(), kSortOrder);
    // Everything under one body, which waits while the login background is up.
    GameObject* root = body_ = widgets::stretch(game_object(), "body");
    body_->set_active(false);

    // Mask only dims the screen: its taps pass through, so the battle below stays playable.
    Mask = widgets::stretch(root, "Mask");
    Mask->add_component<engine::ui::Image>()->set_color({0, 0, 0, 0.25f});
    pass_taps(Mask);

    mFirst_step = widgets::stretch(root, "mFirst_step");
    hint(mFirst_step, "hint", "点击对战，开始你的第一场战斗", {0, -160});
    mBtn_first_step = step_button(mFirst_step, "mBtn_first_step");

    mSecond_step = widgets::stretch(root, "mSecond_step");
    hint(mSecond_step, "hint", "点击快速匹配，寻找你的对手", {0, -810}, {820, 220});
    mBtn_second_step = step_button(mSecond_step, "mBtn_second_step");

    mThird_step = widgets::stretch(root, "mThird_step");
    // Its hint changes with every summon (texts composed of translated parts).
    mThird_step_tips_text = hint(mThird_step, "hint", "点击召唤，把植物放上棋盘", {0, 560}, {900, 260}, false);
    // SummonHint puts colour tags around the summon word, which need rich text to show as colour.
    mThird_step_tips_text->set_rich_text(true);
    mBtn_third_step = step_button(mThird_step, "mBtn_third_step", &mThird_step_finger);
    mThird_step_cost = kit::label(mBtn_third_step->game_object(), "cost", "10", {120, 50}, {0, -40}, kit::kSmallSize, false);
    mBtn_third_step->game_object()->child(1)->set_sibling_index(0);  // the cost label is child 0

    mSp_desc_step = widgets::stretch(root, "mSp_desc_step");
    hint(mSp_desc_step, "hint", "召唤植物需要消耗能量，击败怪物可以获得能量。", {0, 560}, {900, 260});
    mFourth_step = widgets::stretch(root, "mFourth_step");
    hint(mFourth_step, "hint", "怪物沿着小路前进，别让它们走到终点。", {0, 560}, {900, 260});
    mFifth_step = widgets::stretch(root, "mFifth_step");
    hint(mFifth_step, "hint", "合成时注意星级，星级不同的英雄不能合成。", {0, 560}, {900, 260});
    mSixth_step = widgets::stretch(root, "mSixth_step");
    // MergeGuide finds these two hints by index: child 0 is the drag hint and child 1 the success
    // hint. Keep them first and in this order, with the finger after them.
    hint(mSixth_step, "drag", "把两个同种同星的英雄拖到一起可以合成更高星级的英雄。", {0, 560}, {900, 260});
    hint(mSixth_step, "done", "合成成功！", {0, 560}, {900, 220});
    mSixth_step_finger = finger(mSixth_step, "mSixth_step_finger");
    mFighting_atlast = widgets::stretch(root, "mFighting_atlast");
    hint(mFighting_atlast, "hint", "坚持战斗到最后，赢得胜利！", {0, 560}, {900, 220});

    BuildSecondChain(root);

    // Beside the lobby's master button, clear of the top bar and of the battle HUD's controls.
    btn_Jump = kit::labelled_button(root, "btn_Jump", "跳过", {220, 90}, {-380, -664}, kit::Tone::Info, "skip").button;

    SkipSecondPage = widgets::stretch(root, "SkipSecondPage");
    kit::make_popup(SkipSecondPage, kSortOrder + 2);
    {
        kit::Panel p = kit::panel(SkipSecondPage, "panel", "提示", {860, 520}, {}, {.close_hides = false});
        skip_close_ = p.close;
        engine::ui::Text* q = kit::label(p.content, "question", "确定跳过新手引导吗？", {760, 120}, {0, 60});
        q->set_color(kit::palette::kInk);
        btn_c = kit::labelled_button(p.content, "btn_c", "取消", {300, 110}, {-170, -120}, kit::Tone::Info).button;
        btn_s = kit::labelled_button(p.content, "btn_s", "确定", {300, 110}, {170, -120}).button;
    }

    FirstTipObj = widgets::stretch(root, "FirstTipObj");
    // The welcome question gets a lower sort order than the skip question, so the latter comes out
    // on top when both are open.
    kit::make_popup(FirstTipObj, kSortOrder + 1);
    {
        kit::Panel p = kit::panel(FirstTipObj, "panel", "欢迎来到植物花园", {900, 560}, {}, {.closable = false});
        engine::ui::Text* q = kit::label(p.content, "question", "你以前玩过这个游戏吗？", {800, 120}, {0, 70});
        q->set_color(kit::palette::kInk);
        btn_old = kit::labelled_button(p.content, "btn_old", "我玩过", {340, 120}, {-190, -120}, kit::Tone::Info).button;
        btn_new = kit::labelled_button(p.content, "btn_new", "我是新玩家", {340, 120}, {190, -120}).button;
    }

    // FirstTipObj is left out on purpose of showing it: it stays active and appears with the body,
    // over the first step.
    for (GameObject* o : {Mask, mFirst_step, mSecond_step, mThird_step, mSp_desc_step, mFourth_step, mFifth_step,
                          mSixth_step, mFighting_atlast, SkipSecondPage, btn_Jump->game_object()})
        o->set_active(false);
}

// The listener holds this page's pointer, so use it for buttons under the page's own body, which
// go away together with it.
void XSYD::Hook(engine::ui::Button* b, void (XSYD::*action)()) {
    b->on_click().add_listener([this, action] { (this->*action)(); });
}

void XSYD::start() {
    isOpenXSYD = false;
    Hook(mBtn_first_step, &XSYD::OnFirstStep);
    Hook(mBtn_second_step, &XSYD::OnSecondStep);
    Hook(mBtn_third_step, &XSYD::OnThirdStep);
    Hook(btn_new, &XSYD::OnNewPlayer);
    Hook(btn_old, &XSYD::OnOldPlayer);
    Hook(btn_Jump, &XSYD::OnSkip);
    Hook(btn_s, &XSYD::OnSkipConfirmed);
    HookSecondChain();
    // The cancel and the panel's X close the question with its dim.
    for (engine::ui::Button* cancel : {btn_c, skip_close_})
        cancel->on_click().add_listener([this] {
            AudioMgr::Click();
            SkipSecondPage->set_active(false);
        });
}

// mTime runs on every frame and OnThirdStep resets it, which makes it the time since the last
// accepted summon tap. The rest of the method polls the lobby, dialog and battle HUD, as those can
// open, move or close without telling the tutorial.
void XSYD::update() {
    mTime += float(world().clock().delta_time());
    const GameMain* game = GameMain::inst;
    const bool behind_login = game && game->Login_bg && game->Login_bg->alive() && game->Login_bg->active_in_hierarchy();
    // Nothing of the tutorial shows before the login started it, nor behind the login screen.
    const bool show = started_ && !behind_login;
    // Switched only on a change. Hiding the body leaves each step's own active flag alone, so the
    // same step returns once the login screen is gone.
    if (body_->active_self() != show) body_->set_active(show);
    // The step buttons take taps only over their controls: the versus dialog's other steps (rooms)
    // stay the player's, and a dialog closed before its quick match brings step 1 back.
    AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(0) : nullptr;
    if (mSecond_step->active_self() && !page::shown(dialog)) {
        mSecond_step->set_active(false);
        mFirst_step->set_active(true);
    }
    const bool quick_match = dialog && dialog->PipeiBtn && dialog->PipeiBtn->game_object()->active_in_hierarchy();
    // The second button exists for taps only while the real quick-match button is visible; on the
    // dialog's other views it would cover controls the player needs.
    if (mBtn_second_step->game_object()->active_self() != quick_match) mBtn_second_step->game_object()->set_active(quick_match);
    // The step buttons stay on their controls, which may move or appear late.
    if (mFirst_step->active_self())
        if (UIfightmainpage* lobby = UIfightmainpage::inst; lobby && lobby->fightBtn)
            PutOver(mBtn_first_step->game_object(), lobby->fightBtn->game_object());
    if (mSecond_step->active_self())
        if (AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(0) : nullptr; dialog && dialog->PipeiBtn)
            PutOver(mBtn_second_step->game_object(), dialog->PipeiBtn->game_object());
    if (mThird_step->active_self())
        if (UIatking* hud = UIatking::inst) PutOver(mBtn_third_step->game_object(), hud->btnCreatHero.get());
    FollowSecondChain();
}

void XSYD::on_destroy() {
    isOpenXSYD = false;
    clear_inst();
}

// The result is dropped because update repeats the placing each frame while a step shows, so a
// control that appears late is still picked up.
void XSYD::PutOver(GameObject* marker, const GameObject* target) const { put_over(marker, target); }

// ---- the login and the steps ----

void XSYD::Start_XSYD(const Protocal::login::res& answer) {
    if (answer.novice_guild == 1) {
        Log::info("XSYD: tutorial done before");
        End(true);
        return;
    }
    StartOnceStep();
}

// Setting started_ is what allows update to show the body; until then the steps made active here
// stay invisible.
void XSYD::StartOnceStep() {
    started_ = true;
    btn_Jump->game_object()->set_active(true);
    mFirst_step->set_active(true);
    if (UIfightmainpage* lobby = UIfightmainpage::inst; lobby && lobby->fightBtn)
        PutOver(mBtn_first_step->game_object(), lobby->fightBtn->game_object());
    Log::info("XSYD: first step");
}

void XSYD::StartTwiceStep() {
    mSecond_step->set_active(true);
    Log::info("XSYD: second step");
}

// Passes the tap on to the real battle button, then moves to step two. If the versus dialog is not
// open by the next update, update switches back to step one.
void XSYD::OnFirstStep() {
    if (UIfightmainpage* lobby = UIfightmainpage::inst; lobby && lobby->fightBtn)
        lobby->fightBtn->on_click().invoke();  // the versus dialog and the click
    mFirst_step->set_active(false);
    Datareport(1, L::L("完成点击对战模式"));
    StartTwiceStep();
}

void XSYD::OnSecondStep() {
    AudioMgr::Click();
    mSecond_step->set_active(false);
    // Set before matching starts, because Result_nt and ReturnMainPage_nt ignore a battle while
    // this flag is false.
    isOpenXSYD = true;
    Datareport(2, L::L("完成点击快速匹配"));
    if (AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(0) : nullptr) dialog->StartPipei();
}

void XSYD::StartThirdStep() {
    // Only the first battle is guided: the battles of the second chain are the player's.
    if (!running() || chain_) return;
    // A first versus battle started from the lobby's own buttons is the tutorial's match as well.
    isOpenXSYD = true;
    // The battle may have been started from the lobby's own buttons, so either earlier step can
    // still be active here.
    mFirst_step->set_active(false);
    mSecond_step->set_active(false);
    Mask->set_active(true);
    mThird_step_tips_text->set_text(L::L("点击召唤，把植物放上棋盘"));
    mThird_step->set_active(true);
    if (UIatking* hud = UIatking::inst) PutOver(mBtn_third_step->game_object(), hud->btnCreatHero.get());
    Log::info("XSYD: third step");
}

// Gives the price shown for the next summon after count taps. awake writes "10" for the first one;
// the three later prices are 20, 30 and 40. For zero and forth the text is empty, and OnThirdStep
// asks for neither.
std::string XSYD::SummonCost(OnclickCount count) {
    switch (count) {
        case OnclickCount::first: return "20";
        case OnclickCount::second: return "30";
        case OnclickCount::third: return "40";
        default: return {};
    }
}

std::string XSYD::SummonHint(OnclickCount count) {
    const std::string summon = L::L("召唤");
    switch (count) {
        case OnclickCount::first:
            return L::L("我们需要更多的植物") + "，" + L::L("继续点击") + "<color=red>" + summon + "</color>" + L::L("吧") + "！";
        case OnclickCount::second:
            return L::L("我们能量还很充足") + "，" + L::L("再") + "<color=red>" + summon + "</color>" + L::L("一次吧") + "！";
        case OnclickCount::third:
            return L::L("我们还能再") + "<color=red>" + summon + " </color>" + L::L("一次") + "！";
        default: return {};
    }
}

void XSYD::OnThirdStep() {
    AudioMgr::Click();
    // A tap within kTapGap of the last accepted one makes the click sound but neither summons nor
    // advances the count.
    if (mTime <= kTapGap) return;
    mTime = 0;
    // The count moves before the summon, so label and hint already speak of the next tap. Tap one
    // goes from zero to first and shows "20", tap two shows "30", tap three "40"; tap four reaches
    // forth, hides the step and starts the timed guide.
    switch (mCurrentOnclickCount) {
        case OnclickCount::zero:
        case OnclickCount::first:
        case OnclickCount::second:
            mCurrentOnclickCount = OnclickCount(int(mCurrentOnclickCount) + 1);
            mThird_step_cost->set_text(SummonCost(mCurrentOnclickCount));
            mThird_step_tips_text->set_text(SummonHint(mCurrentOnclickCount));
            break;
        case OnclickCount::third:
            mCurrentOnclickCount = OnclickCount::forth;
            Datareport(3, L::L("完成四次点击召唤"));
            mThird_step->set_active(false);
            start_routine(GuideRoutine());
            break;
        case OnclickCount::forth: break;
    }
    // The finger's animation starts again.
    mThird_step_finger->set_active(false);
    mThird_step_finger->set_active(true);
    // Placed after the switch so that the fourth tap, which closes the step, summons as well: four
    // taps make four calls.
    if (UIatking* hud = UIatking::inst) hud->CreatHeroBtn();
    Log::info("XSYD: summon ", int(mCurrentOnclickCount));
}

// Counted from the fourth summon, the energy hint shows from second 2 to 5, the path hint from 8
// to 13 and the star hint from 16 to 21. Then the dimming ends and completion is sent. End(false)
// keeps the object alive, which the routine needs to go on into MergeGuide.
engine::Routine XSYD::GuideRoutine() {
    co_await engine::wait_seconds(2);
    mSp_desc_step->set_active(true);
    co_await engine::wait_seconds(3);
    mSp_desc_step->set_active(false);
    co_await engine::wait_seconds(3);
    mFourth_step->set_active(true);
    co_await engine::wait_seconds(5);
    mFourth_step->set_active(false);
    co_await engine::wait_seconds(3);
    mFifth_step->set_active(true);
    co_await engine::wait_seconds(5);
    mFifth_step->set_active(false);
    Mask->set_active(false);
    Log::info("XSYD: the timed guide is over");
    End(false);
    co_await engine::next_frame();
    co_await MergeGuide();
}

// Takes the first two of the player's own heroes with an equal sid and gives their places in
// mSixth_step's local space, where the finger moves. from and to are written only when it returns
// true. Without a camera or that rect it returns false even if a pair exists, and MergeGuide tries
// again next frame.
bool XSYD::FindPair(Vec2& from, Vec2& to) const {
    const scenesManager* board = scenesManager::inst;
    if (!board) return false;
    const uint64_t own = UILogin::loginRes.pid;
    std::vector<const scenesManager::Entity*> heroes;
    // Entities without a team or a living scene object are passed over, since the pid and position
    // are read through them.
    for (const auto& e : board->mAllEntities)
        if (e && e->IsHero() && e->myteam && e->myteam->pid == own && e->go.get()) heroes.push_back(e.get());
    // The battle camera: the map's SceneCam, else its perspective camera.
    engine::Camera* cam = SceneCam::cam.get();
    if (!cam)
        for (engine::Camera* c : engine::Camera::all(world()))
            if (!c->orthographic) cam = c;
    engine::ui::RectTransform* here = rect_of(mSixth_step);
    for (size_t i = 0; i < heroes.size(); ++i)
        for (size_t j = i + 1; j < heroes.size(); ++j) {
            if (heroes[i]->sid != heroes[j]->sid) continue;
            if (!cam || !here) return false;
            auto at = [&](const scenesManager::Entity* h) {
                const engine::Vec3 s = cam->world_to_screen_point(h->go.get()->position());
                // A point that cannot be converted falls back to (0, 0).
                return here->screen_to_local({s.x, s.y}).value_or(Vec2{});
            };
            from = at(heroes[i]);
            to = at(heroes[j]);
            return true;
        }
    return false;
}

// Waits for a pair, then repeats the drag animation until compose turns false. The pair is looked
// up once: the inner loop ends only with compose, so the finger keeps its path even if the heroes
// move. If compose is already false on entry, both loops are skipped and the closing part runs at
// once.
engine::Routine XSYD::MergeGuide() {
    Vec2 from{}, to{};
    bool shown = false;
    while (compose) {
        if (!FindPair(from, to)) {
            co_await engine::next_frame();
            continue;
        }
        mFighting_atlast->set_active(false);
        mSixth_step->set_active(true);
        mSixth_step->child(0)->set_active(true);
        mSixth_step->child(1)->set_active(false);
        shown = true;
        Log::info("XSYD: sixth step");
        engine::ui::RectTransform* f = rect_of(mSixth_step_finger);
        const Vec2 start{from.x, from.y + kFingerLift}, end{to.x, to.y + kFingerLift};
        if (f) f->set_anchored_position(start);
        while (compose) {
            co_await engine::wait_seconds(0.8);
            if (f) engine::anchored_move_to(f, end, 1.2f);
            // The 21 waits of 0.1 s cover the 1.2 s move and leave the finger resting about 0.9 s
            // at its end; with the 0.8 s before it, a round takes about 2.9 s. Waiting in slices
            // lets a merge be noticed within about 0.1 s instead of after the whole pause.
            for (int k = 0; k < 21 && compose; ++k) co_await engine::wait_seconds(0.1);
            if (f && compose) f->set_anchored_position(start);
        }
    }
    // The pointer is cleared with the object, so a later run gets null from rect_of and skips the
    // finger moves.
    if (mSixth_step_finger) {
        world().destroy(mSixth_step_finger);
        mSixth_step_finger = nullptr;
    }
    // The success text replaces the drag hint only if that hint was shown; a merge made before it
    // stays without comment.
    if (shown) {
        mSixth_step->child(0)->set_active(false);
        mSixth_step->child(1)->set_active(true);
    }
    Datareport(4, L::L("完成拖拽合成"));
    co_await engine::wait_seconds(5);
    mSixth_step->set_active(false);
    co_await engine::wait_seconds(3);
    mFighting_atlast->set_active(true);
    co_await engine::wait_seconds(5);
    mFighting_atlast->set_active(false);
}

// Hides the merge and fight-on hints when the tutorial's match has its result; results of other
// battles are ignored.
void XSYD::Result_nt() {
    if (!isOpenXSYD) return;
    mSixth_step->set_active(false);
    mFighting_atlast->set_active(false);
    Datareport(5, L::L("完成对战战斗"));
}

void XSYD::StopSix() {
    // A versus battle during the second chain leaves the chain's routines running.
    if (!chain_) stop_all_routines();
    for (GameObject* o : {mSecond_step, mThird_step, mSp_desc_step, mFourth_step, mFifth_step, mSixth_step, Mask})
        o->set_active(false);
    Log::info("XSYD: tutorial battle over");
    End(false);
}

void XSYD::ReturnMainPage_nt() {
    if (!running() || !isOpenXSYD) return;
    // The guide may still be waiting between hints; left running, it would open battle hints over
    // the lobby.
    stop_all_routines();
    mFighting_atlast->set_active(false);
    Mask->set_active(false);
    Log::info("XSYD: back in the lobby; the second chain begins");
    End(false);
    // The tutorial's match is over: the chain's co-op battle is not guided as it was.
    isOpenXSYD = false;
    // Comes last, after the old routines are stopped and the flag is cleared. With the flag false,
    // a second call returns at the top, so one tutorial match starts the chain once.
    StartSeventhStep();
}

// The completion message goes out on each call, also with close false, where the tutorial carries
// on. With close true the page is handed over for destruction, so callers should do little with it
// afterwards.
void XSYD::End(bool close) {
    Servers::SendMsg<first_tutorial_done>();
    if (close) world().destroy(game_object());
}

// Sends the step and also keeps it in reports, in the order reached. The ids used for the first
// battle are 1 to 5.
void XSYD::Datareport(int id, const std::string& name) {
    DataReport::UserGuid report{id, name};
    report.Report();
    reports.emplace_back(id, name);
    Log::info("XSYD: report ", id, " ", name);
}

// ---- the question and the skip ----

void XSYD::ShowSignInWhenDue() const {
    if (QiandaoPage* signin = QiandaoPage::inst; signin && signin->alive() && !signin->dayRec) page::show(signin);
}

// Sent on channel 2 only. "yes" belongs to the new-player button and "no" to the returning-player
// button.
void XSYD::SendLookReport(const char* answer) {
    if (channel::channelId != 2) return;
    xsyd_look_report report;
    report.result = answer;
    Servers::SendMsg(report);
}

// Only the question closes: the first step was already activated by StartOnceStep and lies beneath
// it.
void XSYD::OnNewPlayer() {
    AudioMgr::Click();
    SendLookReport("yes");
    FirstTipObj->set_active(false);
    Log::info("XSYD: a new player");
}

void XSYD::OnOldPlayer() {
    AudioMgr::Click();
    SendLookReport("no");
    Log::info("XSYD: a returning player; tutorial ends");
    End(true);
    ShowSignInWhenDue();
}

// Opens the question only; the tutorial keeps running behind it until OnSkipConfirmed ends it.
void XSYD::OnSkip() {
    AudioMgr::Click();
    SkipSecondPage->set_active(true);
}

void XSYD::OnSkipConfirmed() {
    AudioMgr::Click();
    Log::info("XSYD: skipped");
    End(true);
    ShowSignInWhenDue();
}
