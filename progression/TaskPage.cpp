/*
 * Keeps a vector of task rows, three gift buttons and two popups in step with the server's
 * answers. A tap sends a request, in some cases from the callback of an ad, and the matching
 * answer handler then changes the rows, gifts, currency bar and reward popup. Listeners and
 * message handlers reach the page through inst, so they do nothing once it is gone. The views are
 * built in awake, and the rows are rebuilt by SetTaskList.
 */
#include "progression/TaskPage.h"

#include <cmath>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/Ctt.h"
#include "core/data/TaskSD.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/protocol/ShopMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "heroes/UISlotQuality.h"
#include "heroes/UIheromainpage.h"
#include "progression/RecRewards.h"
#include "progression/SmallRedPoint.h"
#include "ui/common/AdButtonReports.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

// Ids of the Ctt constants that GiftText prints, indexed by gift type in the same order as
// kGiftIcons and mGiftBtns.
constexpr int kGiftConstants[3] = {11, 12, 14};
constexpr const char* kGiftIcons[3] = {"coin", "gem", "cards"};

// A plain cast would turn large unsigned values negative; here 3000000000 becomes 2147483647.
int clamp_int(uint32_t v) { return int(std::min<uint32_t>(v, INT32_MAX)); }

// The shortest decimal form of a constant ("500", "2.5").
std::string shortest(float v) {
    // Whole values below 1e9 are printed as integers. The rest go through std::to_string, which
    // writes six decimals, so 2.5 starts as "2.500000" and is trimmed to "2.5".
    if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(int64_t(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The zero loop stops at the decimal point, so the zeros of a whole number survive:
    // "1000000000.000000" ends as "1000000000".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The player's level and cards of a hero, and the record after a gain of cards.
Protocal::hero_pd gained_hero(uint32_t sid, uint32_t gain, bool level_at_least_1) {
    // Starts with the gain as the card count, which is what remains when there is no hero page.
    // With the page, 30 owned cards and a gain of 5 give 35. The owned cards have to be read
    // before show_hero passes the record to RefreshUIHeros, or the gain could be counted twice.
    Protocal::hero_pd hero{sid, 0, gain};
    if (UIheromainpage* heroes = UIheromainpage::inst) {
        hero.lvl = heroes->FindHeroLvl(sid);
        hero.cards = heroes->FindHeroCards(sid) + gain;
    }
    // A task claim asks for this, so a hero found at level 0 is shown at level 1; the daily gift
    // passes false and keeps the level as found.
    if (level_at_least_1 && hero.lvl == 0) hero.lvl = 1;
    return hero;
}

// The popup's count is the gain, while the record holds the total after it. Both receivers are
// optional and are served independently.
void show_hero(const Protocal::hero_pd& hero, int count) {
    if (RecRewards::inst) RecRewards::inst->Set(hero, count);
    if (UIheromainpage* heroes = UIheromainpage::inst) heroes->RefreshUIHeros({hero});
}

}  // namespace

// ---- rows ----

float TaskGroup::BarValue(int progress, int count) {
    // The casts come before the division, since integers would give 0 for 3 of 4 instead of 0.75.
    // The result is not capped here: 5 of 4 gives 1.25.
    if (count <= 0) return 0;
    return float(progress) / float(count);
}

const char* TaskGroup::RewardIcon(int rt) {
    switch (rt) {
        case 1: return "coin";
        case 2: return "gem";
        default: return "cards";
    }
}

// Works out the state flags first and draws afterwards, so a row without a view still has the
// right flags. The group is kept in shown, from which RecveRewards can draw the row again.
void TaskGroup::SetGroup(const Group& g) {
    sid = g.taskSid;
    shown = g;
    // At most one of the three flags ends up true: replaceable for 0, claimed for 2, claim_live
    // for 1. A stat outside 0 to 2 lands in the last branch and leaves all three false.
    if (g.stat == 0) {
        claim_live = false;
        replaceable = true;
        claimed = false;
    } else if (g.stat == 2) {
        claim_live = false;
        claimed = true;
        replaceable = false;
    } else {
        // Done: the claim button lights up; a done task is not replaced.
        claim_live = g.stat == 1;
        claimed = false;
        replaceable = false;
    }
    if (!view.root) return;
    view.title->set_text(LocalLanguage::L(g.name));
    view.detail->set_text(LocalLanguage::L(g.des));
    mSlider.set_fraction(BarValue(g.progress, g.count));
    if (mSlider.text) mSlider.text->set_text(std::to_string(g.progress) + "/" + std::to_string(g.count));
    if (mRewardsNum) mRewardsNum->set_text("X" + std::to_string(g.rc));
    if (mRewardsImage)
        mRewardsImage->set_sprite(
            mRewardsImage->game_object()->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(RewardIcon(g.rt))));
    // The claim button differs only in tone between an unfinished and a claimable task; it is
    // hidden once the row is claimed, when mGetPage takes its place.
    kit::set_inert(mJiangliBtn, false, claim_live ? kit::Tone::Reward : kit::Tone::Info);
    mJiangliBtn.button->game_object()->set_active(!claimed);
    if (mGetPage) mGetPage->game_object()->set_active(claimed);
    if (mRefreshBtn.button) mRefreshBtn.button->game_object()->set_active(replaceable);
}

void TaskGroup::RecveRewards() {
    // SetGroup gets a reference to shown itself, so its copy into shown is a self-assignment.
    // Reusing the kept group leaves the texts, progress and reward as they were and changes the
    // state alone.
    shown.stat = 2;
    SetGroup(shown);
}

// ---- the page ----

void TaskPage::RegisterMsgListeners() {
    // The page and the badge are updated separately, so the badge gets its number even when no
    // page exists. Passing true with 0 points still hides it, because SetRP treats a count of 0 as
    // hidden.
    NetSession::On<task_readpoints_nt>([](NetSession*, const task_readpoints_nt& nt) {
        if (inst) inst->mRedPoints = nt.points;
        if (SmallRedPoint::inst) SmallRedPoint::inst->SetRP(1, true, clamp_int(nt.points));
        Log::info("task red point: ", nt.points);
    });
}

std::string TaskPage::GiftText(int type) {
    // This check guards the array index below. For a valid type the constant is read at call time,
    // so a value of 500 gives "X500".
    if (type < 0 || type > 2) return "X0";
    return "X" + shortest(Ctt::Get(kGiftConstants[type]));
}

void TaskPage::awake() {
    engine::SingleInstance<TaskPage>::awake();
    // The handlers capture nothing and look up inst when an answer arrives, so a late answer after
    // the page is destroyed is dropped.
    NetSession::On<tasklist_req::res>([](NetSession*, const tasklist_req::res& res) {
        if (inst) inst->OnTaskList(res);
    });
    NetSession::On<refresh_task_req::res>([](NetSession*, const refresh_task_req::res& res) {
        if (inst) inst->OnReplace(res);
    });
    NetSession::On<recv_task_reward_req::res>([](NetSession*, const recv_task_reward_req::res& res) {
        if (inst) inst->OnClaim(res);
    });
    NetSession::On<recv_daily_reward_req::res>([](NetSession*, const recv_daily_reward_req::res& res) {
        if (inst) inst->OnGift(res);
    });

    GameObject* root = game_object();
    widgets::ensure_canvas(root, 30);
    // close_hides is off because the listener below closes the page itself through page::hide,
    // after the click sound.
    mPanel = kit::panel(root, "panel", "每日任务", {1000, 1500}, {0, -40}, {.close_hides = false});
    mPanel.close->on_click().add_listener([] {
        AudioMgr::Click();
        page::hide(inst);
    });
    GameObject* content = mPanel.content;
    // The three gifts across the top, the tasks under them.
    kit::label(content, "giftTitle", "每日礼物", {900, 60}, {0, 600}, kit::kBodySize)->set_color(kit::palette::kSoil);
    for (int i = 0; i < 3; ++i) {
        // The buttons are centred at x -310, 0 and 310. The listener keeps the index i, which is
        // also the gift type sent to the server.
        kit::LabelButton b = kit::labelled_button(content, std::string("gift") + std::to_string(i), GiftText(i), {280, 150},
                                                  {-310.0f + 310.0f * float(i), 490}, kit::Tone::Reward, kGiftIcons[i]);
        b.button->on_click().add_listener([i] {
            if (inst) inst->OnGiftTap(i);
        });
        engine::ui::Text* taken = kit::label(b.button->game_object(), "taken", "已领取", {260, 40}, {0, -100}, kit::kSmallSize);
        taken->set_color(kit::palette::kLeaf);
        // The "taken" label starts hidden; ShowGifts switches it once the gift states are known.
        taken->game_object()->set_active(false);
        mGiftBtns[size_t(i)] = b;
        mGiftTaken[size_t(i)] = taken;
    }
    mInstantiatePlace = widgets::rect(content, "mInstantiatePlace", {940, 1000}, {0, -120});

    // The gift popup.
    mGiftTip.root = widgets::rect(root, "TaskRecRewards", {1080, 1920});
    mGiftTip.popup = kit::make_popup(mGiftTip.root, 50);
    kit::Panel gift = kit::panel(mGiftTip.root, "panel", "每日礼物", {760, 700}, {}, {.close_hides = false});
    gift.close->on_click().add_listener([this] {
        AudioMgr::Click();
        mGiftTip.root->set_active(false);
    });
    mGiftTip.mIcon = widgets::image(gift.content, "mIcon", {180, 180}, {0, 130});
    mGiftTip.numText = kit::label(gift.content, "numText", "", {400, 80}, {0, -10}, kit::kTitleSize, false);
    mGiftTip.numText->set_color(kit::palette::kInk);
    mGiftTip.mRecive = kit::labelled_button(gift.content, "mRecive", "领取", {300, 110}, {-170, -190}, kit::Tone::Action);
    mGiftTip.mReciveDouble = kit::labelled_button(gift.content, "mReciveDouble", "双倍领取", {300, 110}, {170, -190}, kit::Tone::Reward, "ad");
    mGiftTip.mReciveDouble.button->game_object()->add_component<doubleTaskbtn>();
    mGiftTip.mRecive.button->on_click().add_listener([] {
        // Both buttons end in TakeGift, which reads the gift type that SetGiftTip stored in the
        // popup.
        if (inst) inst->TakeGift(false);
    });
    mGiftTip.mReciveDouble.button->on_click().add_listener([] {
        if (inst) inst->TakeGift(true);
    });
    mGiftTip.root->set_active(false);

    // The replace-task popup.
    mChangeTip.root = widgets::rect(root, "ChangeTaskTip", {1080, 1920});
    mChangeTip.popup = kit::make_popup(mChangeTip.root, 50);
    kit::Panel change = kit::panel(mChangeTip.root, "panel", "更换任务", {760, 560}, {}, {.close_hides = false});
    change.close->on_click().add_listener([this] {
        AudioMgr::Click();
        mChangeTip.root->set_active(false);
    });
    kit::label(change.content, "text", "看广告更换这个任务？", {640, 160}, {0, 60}, kit::kBodySize)->set_color(kit::palette::kInk);
    mChangeTip.ChangeTaskBtn = kit::labelled_button(change.content, "ChangeTaskBtn", "更换任务", {360, 110}, {0, -140},
                                                    kit::Tone::Action, "ad");
    mChangeTip.ChangeTaskBtn.button->game_object()->add_component<refreshTaskbtn>();
    mChangeTip.ChangeTaskBtn.button->on_click().add_listener([] {
        if (inst) inst->ReplaceAfterAd();
    });
    mChangeTip.root->set_active(false);
}

void TaskPage::on_enable() {
    GameMain::mSecPage = true;
}

void TaskPage::on_disable() {
    // Leaving the page also clears mThirdPage, which update recomputes only while it runs;
    // otherwise it could stay true after the page was hidden with a popup open.
    GameMain::mSecPage = false;
    mThirdPage = false;
    // Ad-task progress made here shows on the ad-task page.
    Servers::SendMsg<ad_task_datalist_req>();
}

void TaskPage::update() {
    // Computed before the back key is handled, so in the frame in which back closes a popup the
    // flag still says that one was open. It turns false at the next update.
    mThirdPage = (mGiftTip.root && mGiftTip.root->active_self()) || (mChangeTip.root && mChangeTip.root->active_self());
    if (!world().service<engine::ui::Input>().back_pressed()) return;
    // One press closes one layer: the gift popup first, then the replace popup, and the page only
    // when neither is open.
    if (mGiftTip.root && mGiftTip.root->active_self()) mGiftTip.root->set_active(false);
    else if (mChangeTip.root && mChangeTip.root->active_self()) mChangeTip.root->set_active(false);
    else page::hide(this);
}

// ---- the list ----

void TaskPage::OnTaskList(const tasklist_req::res& res) {
    // The gift states are taken whatever the error, so an answer with error 2 (list unchanged)
    // keeps the rows but still refreshes the gifts.
    EveryDayRewards(res.daily_reward_stat);
    switch (res.error) {
        case 0: SetTaskList(res); break;
        case 1: Log::info("找不到玩家数据"); break;
        case 2: Log::info("数据没有变更"); break;
        default: break;
    }
}

void TaskPage::EveryDayRewards(uint32_t daily_reward_stat) {
    static constexpr uint32_t kBits[3] = {1, 2, 4};
    // A set bit means the gift can still be taken: 5 is 1 + 4, so coins and cards are open and
    // keys are taken.
    for (size_t i = 0; i < 3; ++i) mGiftOpen[i] = (daily_reward_stat & kBits[i]) != 0;
    ShowGifts();
}

void TaskPage::ShowGifts() {
    for (size_t i = 0; i < 3; ++i) {
        kit::LabelButton& b = mGiftBtns[i];
        // The buttons are empty until awake has built them, while the states in mGiftOpen can
        // already be set.
        if (!b.button) continue;
        if (b.label) b.label->set_text(GiftText(int(i)));
        // A taken gift stays tappable: the tap says it was taken.
        if (b.background) b.background->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(
            kit::button_picture(mGiftOpen[i] ? kit::Tone::Reward : kit::Tone::Inert)));
        if (mGiftTaken[i]) mGiftTaken[i]->game_object()->set_active(!mGiftOpen[i]);
    }
}

void TaskPage::BuildRowView(TaskGroup& row, size_t index) {
    // Rows are 205 apart and 190 high, which leaves a gap of 15: row 0 is at y 400, row 1 at 195,
    // row 2 at -10.
    const float y = 400 - 205 * float(index);
    row.view = kit::list_row(mInstantiatePlace, "task" + std::to_string(index), {920, 190}, {0, y}, "", "tasks");
    // Title, description and bar one above the other in the text column.
    auto place = [](engine::ui::Text* t, engine::Vec2 size, engine::Vec2 pos) {
        auto* rt = t->game_object()->get_component<engine::ui::RectTransform>();
        rt->set_size_delta(size);
        rt->set_anchored_position(pos);
    };
    place(row.view.title, {440, 60}, {-41, 52});
    place(row.view.detail, {440, 44}, {-41, 2});
    row.mSlider = kit::progress_bar(row.view.root, "mSlider", {420, 34}, {-51, -52});
    GameObject* trailing = row.view.trailing ? row.view.trailing : row.view.root;
    row.mRewardsImage = widgets::image(row.view.root, "mRewardsImage", {64, 64}, {200, 40});
    row.mRewardsImage->set_raycast_target(false);
    row.mRewardsNum = kit::label(row.view.root, "mRewardsNum", "", {120, 50}, {200, -30}, kit::kSmallSize, false);
    row.mRewardsNum->set_color(kit::palette::kInk);
    (void)trailing;
    row.mJiangliBtn = kit::labelled_button(row.view.root, "mJiangliBtn", "领取", {180, 90}, {360, 30}, kit::Tone::Reward);
    row.mGetPage = kit::label(row.view.root, "mGetPage", "已领取", {180, 90}, {360, 30}, kit::kBodySize);
    row.mGetPage->set_color(kit::palette::kLeaf);
    row.mRefreshBtn = kit::icon_button(row.view.root, "mRefreshBtn", "ad", {80, 80}, {360, -55});
    // The listeners keep the row's index, not a pointer or a sid. Rows move in memory when the
    // vector grows, and a replacement gives a row a new sid, so the row is looked up at the moment
    // of the tap. The size check covers a list that has become shorter.
    const int sid_index = int(index);
    row.mJiangliBtn.button->on_click().add_listener([sid_index] {
        AudioMgr::Click();
        if (!inst || size_t(sid_index) >= inst->mAllGroup.size()) return;
        // The server decides what can be claimed.
        recv_task_reward_req req;
        req.sid = uint32_t(std::max(inst->mAllGroup[size_t(sid_index)].sid, 0));
        Servers::SendMsg(req);
    });
    row.mRefreshBtn.button->on_click().add_listener([sid_index] {
        AudioMgr::Click();
        if (inst && size_t(sid_index) < inst->mAllGroup.size()) inst->OnReplaceTap(inst->mAllGroup[size_t(sid_index)].sid);
    });
}

void TaskPage::SetTaskList(const tasklist_req::res& res) {
    // A TaskGroup holds plain pointers to its view, so the view objects must be destroyed before
    // clear drops the last reference to them; otherwise the old rows would stay on the page.
    if (mInstantiatePlace)
        for (TaskGroup& row : mAllGroup)
            if (row.view.root) world().destroy(row.view.root);
    mAllGroup.clear();
    version = res.version;
    for (const auto& t : res.tasks) {
        // Without a loaded task table no record is found and all tasks are left out, which gives
        // an empty list.
        const TaskSD::Record* rec = TaskSD::inst ? TaskSD::inst->find(clamp_int(t.sid)) : nullptr;
        if (!rec) {
            // A task the table does not know has no name or reward to show.
            Log::error("task ", t.sid, " is not in the task table; left out");
            continue;
        }
        // The index comes from the rows built so far, not from the position in the answer, so a
        // left-out task leaves no gap. The view is built before SetGroup, which fills it. The
        // reference holds only until the next emplace_back, so it must not be kept beyond this
        // pass.
        TaskGroup& row = mAllGroup.emplace_back();
        if (mInstantiatePlace) BuildRowView(row, mAllGroup.size() - 1);
        // Only the first reward of the record is shown. An empty reward list gives type 0 and
        // amount 0, which the row shows as the cards icon with "X0".
        row.SetGroup({clamp_int(t.sid), rec->name, rec->desc, clamp_int(t.progress), clamp_int(t.count),
                      rec->rt.empty() ? 0 : rec->rt[0], rec->rc.empty() ? 0 : rec->rc[0], clamp_int(t.stat)});
    }
}

// The pointer is valid until mAllGroup next changes. Callers must handle null, since the list may
// have been rebuilt between a request and its answer.
TaskGroup* TaskPage::FindRow(uint32_t sid) {
    for (TaskGroup& row : mAllGroup)
        if (row.sid >= 0 && uint32_t(row.sid) == sid) return &row;
    return nullptr;
}

// ---- claims ----

void TaskPage::OnClaim(const recv_task_reward_req::res& res) {
    // Any error leaves the row as it was, so the claim can be tried again; codes above 4 do so
    // without a message.
    switch (res.error) {
        case 0: break;
        case 1: MessageAlert::Show(LocalLanguage::L("找不到玩家数据")); return;
        case 2: MessageAlert::Show(LocalLanguage::L("没有找到任务的配置数据")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("任务未完成或奖励已领取")); return;
        case 4: MessageAlert::Show(LocalLanguage::L("找不到任务")); return;
        default: return;
    }
    TaskGroup* row = FindRow(res.sid);
    if (!row) return;
    // The row is marked before the rewards are looked at, so it shows as claimed even when the
    // answer lists none.
    row->RecveRewards();
    // Only the first reward is shown; a claim without one marks the row and nothing more.
    if (res.rewards.empty()) return;
    const auto& r = res.rewards.front();
    const int count = clamp_int(r.rc);
    GameObject* from = row->mJiangliBtn.button ? row->mJiangliBtn.button->game_object() : nullptr;
    // The answer carries the amount gained, not a new balance, hence wallet::Add. Types other than
    // 1 and 2 count as hero cards, as in RewardIcon.
    if (r.rt == 1) {
        FlyCoinKey::OpenFly(1, from, count);
        if (UIselectbtns::inst) UIselectbtns::inst->RefreshCoins(wallet::Add{count});
    } else if (r.rt == 2) {
        FlyCoinKey::OpenFly(2, from, count);
        if (UIselectbtns::inst) UIselectbtns::inst->RefreshDiamonds(wallet::Add{count});
    } else {
        show_hero(gained_hero(r.sid, r.rc, true), count);
    }
}

void TaskPage::OnReplaceTap(int sid) {
    // The popup remembers the task, and ReplaceAfterAd reads it from there when the button is
    // tapped.
    mChangeTip.sid = sid;
    kit::open_popup(mChangeTip.popup, game_object());
    // With ads granted without one, the button carries no ad mark.
    if (mChangeTip.ChangeTaskBtn.icon && channel::inst)
        mChangeTip.ChangeTaskBtn.icon->game_object()->set_active(channel::inst->cur_config.adBtn != 1);
}

void TaskPage::ReplaceAfterAd() {
    AudioMgr::Click();
    GameMain::ReportAdStart("刷新任务");
    if (!channel::inst) return;
    // The sid is copied before the ad starts, so the request names the task the ad was started for
    // even if the popup has since been opened for another one.
    const int sid = mChangeTip.sid;
    // The request goes out only from the ad's callback. The popup stays open meanwhile and is
    // closed by OnReplace.
    channel::inst->ShowAd(
        [sid] {
            refresh_task_req req;
            req.sid = uint32_t(std::max(sid, 0));
            Servers::SendMsg(req);
        },
        "任务", "刷新");
}

void TaskPage::OnReplace(const refresh_task_req::res& res) {
    switch (res.error) {
        case 0: break;
        case 1: Log::info("找不到玩家数据"); return;
        case 2: Log::info("找不到任务数据"); return;
        // With nothing left to replace the popup closes after the message; errors 1 and 2 are only
        // logged and leave it open.
        case 3:
            MessageAlert::Show(LocalLanguage::L("当前任务已完成") + "，" + LocalLanguage::L("明日再来"));
            mChangeTip.root->set_active(false);
            return;
        default: return;
    }
    // The row is found by the old sid and reused in place, so the order of the list stays. The new
    // task starts with progress 0 and stat 0, and its target count comes from the answer, not the
    // table.
    if (TaskGroup* row = FindRow(res.pre_sid)) {
        mChangeTip.root->set_active(false);
        const TaskSD::Record* rec = TaskSD::inst ? TaskSD::inst->find(clamp_int(res.new_sid)) : nullptr;
        if (rec) {
            row->SetGroup({clamp_int(res.new_sid), rec->name, rec->desc, 0, clamp_int(res.count),
                           rec->rt.empty() ? 0 : rec->rt[0], rec->rc.empty() ? 0 : rec->rc[0], 0});
        } else {
            Log::error("task ", res.new_sid, " is not in the task table");
            // The row keeps the old texts but takes the new sid, so later taps name the task the
            // server now holds.
            row->sid = clamp_int(res.new_sid);
        }
    }
    // Reported for a successful answer even if the old task is no longer among the rows.
    if (GameMain::inst) GameMain::inst->ReportAd("刷新任务", "刷新任务", "成功");
}

// ---- gifts ----

void TaskPage::OnGiftTap(int type) {
    AudioMgr::Click();
    if (type < 0 || type > 2) return;
    // Uses the state from the last answer, so a taken gift gives a message without asking the
    // server.
    if (!mGiftOpen[size_t(type)]) {
        MessageAlert::Show(LocalLanguage::L("奖励已领取"));
        return;
    }
    SetGiftTip(type);
}

void TaskPage::SetGiftTip(int type) {
    // The type has to be stored before the popup opens, because TakeGift sends it as the gift's
    // index.
    mGiftTip.type = type;
    mGiftTip.numText->set_text(GiftText(type));
    mGiftTip.mIcon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(kGiftIcons[type])));
    kit::open_popup(mGiftTip.popup, game_object());
}

void TaskPage::TakeGift(bool doubled) {
    AudioMgr::Click();
    // Copied into a local so that the ad's callback sends the gift chosen at the tap, whatever the
    // popup shows by then.
    const uint32_t idx = uint32_t(std::max(mGiftTip.type, 0));
    if (!doubled) {
        recv_daily_reward_req req;
        req.idx = idx;
        Servers::SendMsg(req);
        return;
    }
    GameMain::ReportAdStart("任务双倍奖励");
    if (!channel::inst) return;
    channel::inst->ShowAd(
        [idx] {
            // The same request as the plain one with is_ad set. Success is reported when it is
            // sent, unlike a task replacement, which is reported when its answer arrives.
            recv_daily_reward_req req;
            req.idx = idx;
            req.is_ad = 1;
            Servers::SendMsg(req);
            if (GameMain::inst) GameMain::inst->ReportAd("任务双倍奖励", "任务双倍奖励", "成功");
        },
        "任务双倍奖励", "任务双倍奖励");
}

void TaskPage::OnGift(const recv_daily_reward_req::res& res) {
    // On any error the popup stays open and the gift states are unchanged.
    if (res.error == 1) {
        MessageAlert::Show(LocalLanguage::L("奖励已领取"));
        return;
    }
    if (res.error != 0) return;
    const int count = clamp_int(res.rc);
    // The gift is marked as taken right away, without a new list request. The index comes from the
    // server, so it is checked before it is used on the arrays.
    if (res.idx <= 2) {
        mGiftOpen[res.idx] = false;
        ShowGifts();
    }
    // The coins or keys fly from the gift's own button; for an index above 2 there is no button
    // and from is null.
    GameObject* from = res.idx <= 2 && mGiftBtns[res.idx].button ? mGiftBtns[res.idx].button->game_object() : nullptr;
    switch (res.idx) {
        case 0:
            FlyCoinKey::OpenFly(1, from, count);
            if (UIselectbtns::inst) UIselectbtns::inst->RefreshCoins(wallet::Add{count});
            break;
        case 1:
            FlyCoinKey::OpenFly(2, from, count);
            if (UIselectbtns::inst) UIselectbtns::inst->RefreshDiamonds(wallet::Add{count});
            break;
        case 2:
            if (mGiftBtns[2].icon && UISlotQuality::inst)
                mGiftBtns[2].icon->set_sprite(UISlotQuality::inst->SetRandHeroCards(Ctt::GetInt(13)));
            show_hero(gained_hero(res.rsid, res.rc, false), count);
            break;
        default: break;
    }
    // The popup closes after any successful answer, whether the gift was taken plain or doubled.
    if (mGiftTip.root) mGiftTip.root->set_active(false);
    Log::info("task page: gift ", res.idx, " +", res.rc);
}
