/*
 * Shows the day's co-op numbers and turns the buttons into requests. The server's list arrives in
 * Setdata, which stores the numbers that AdTry and Sweep test before they start an ad; their
 * requests go out from the callback given to ShowAd. A month-card try or a sweep that succeeds
 * does not change the numbers here but asks for the list again, so Setdata stays the one place
 * that writes them. awake builds the labels that the other methods write to without a check, so it
 * has to run first.
 */
#include "social/PveSecondPage.h"

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/Util.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "ui/common/AdButtonReports.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;

namespace {

void Click() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
}

void Toast(const char* text) { MessageAlert::Show(LocalLanguage::L(text)); }

// Gives the platform bridge only while it is alive, otherwise null; the callers then start no ad,
// and no request follows.
channel* bridge() { return channel::inst && channel::inst->alive() ? channel::inst : nullptr; }

engine::ui::Text* Line(GameObject* parent, const char* name, engine::Vec2 pos) {
    engine::ui::Text* t = kit::label(parent, name, "", {560, 56}, pos, kit::kBodySize, false);
    t->set_color(kit::palette::kInk);
    return t;
}

}  // namespace

void PveSecondPage::awake() {
    engine::SingleInstance<PveSecondPage>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 32);
    kit::PanelOptions keep;
    // The panel's own hiding is switched off because the close listener below hides the page
    // itself, after it has asked for the ad tasks.
    keep.close_hides = false;
    kit::Panel panel = kit::panel(root, "panel", "协同每日", {980, 1300}, {}, keep);
    btn_Close = panel.close;
    GameObject* c = panel.content;
    kit::label(c, "roundCaption", "最高回合", {300, 56}, {-200, 500})->set_color(kit::palette::kSoil);
    mRound = kit::counter(c, "mRound", "coop", {260, 64}, {180, 500}).value;
    kit::label(c, "beansCaption", "扫荡收益", {300, 56}, {-200, 410})->set_color(kit::palette::kSoil);
    mBeans = kit::counter(c, "mBeans", "gift", {260, 64}, {180, 410}).value;
    mAllCount = Line(c, "mAllCount", {0, 300});
    // The two ways to an extra try, each with its count; then the sweep.
    mTip1 = Line(c, "mTip1", {-200, 160});
    btn_ad_times = kit::labelled_button(c, "btn_ad_times", "看广告加次数", {360, 110}, {230, 160}, kit::Tone::Info, "ad").button;
    btn_ad_times->game_object()->add_component<fightbtn2>();
    mTip2 = Line(c, "mTip2", {-200, 10});
    btn_mc_times = kit::labelled_button(c, "btn_mc_times", "月卡加次数", {360, 110}, {230, 10}, kit::Tone::Reward, "member").button;
    kit::label(c, "sweepTip", "最高回合达到30可扫荡", {800, 56}, {0, -160}, kit::kSmallSize)->set_color(kit::palette::kSoil);
    btn_rec = kit::labelled_button(c, "btn_rec", "扫荡", {480, 130}, {0, -300}, kit::Tone::Action, "ad").button;
    mDownTips = Line(c, "mDownTips", {0, -470});
    mDownTips->rect_transform()->set_size_delta({860, 56});
    for (auto* t : {mTip1, mTip2}) t->set_alignment(engine::ui::Alignment::MiddleLeft);

    btn_Close->on_click().add_listener([this] {
        Click();
        if (Pages* p = pages.get()) p->ad_tasks();
        page::hide(this);
    });
    btn_ad_times->on_click().add_listener([this] { AdTry(); });
    // No count is tested here: the server decides, and OnMonthCardTry turns a refusal into a
    // toast.
    btn_mc_times->on_click().add_listener([] {
        Click();
        Servers::SendMsg<pve_mc_try_req>();
    });
    btn_rec->on_click().add_listener([this] { Sweep(); });
    // The answer handlers capture nothing and look up inst when a message comes, so one that
    // arrives with no page is ignored.
    NetSession::On<ps_get_list>([](NetSession*, const ps_get_list& data) {
        if (inst) inst->Setdata(data);
    });
    NetSession::On<pve_mc_try_res>([](NetSession*, const pve_mc_try_res& res) {
        if (inst) inst->OnMonthCardTry(res.result);
    });
    NetSession::On<ps_get_rewards>([](NetSession*, const ps_get_rewards& res) {
        if (inst) inst->OnSweep(res);
    });
}

void PveSecondPage::on_enable() {
    // Every opening asks for fresh numbers; until the answer comes, the page shows those of the
    // last one.
    Servers::SendMsg<ps_get_list_req>();
    // The first call comes without delay, so the countdown is right as soon as the page opens, and
    // then once a second. on_disable cancels it by the same name.
    invoke_repeating("TimeCut", 0, 1, [this] { TimeCut(); });
}

void PveSecondPage::on_disable() { cancel_invoke("TimeCut"); }

void PveSecondPage::Setdata(const ps_get_list& data) {
    rounds = data.round;
    beans = data.beans;
    // The message carries the battles used, while the page works with those left: 1 used gives
    // counts 2, and the lobby shows "2/3".
    counts = TriesLeft(data.pve_times);
    // The ad tries are kept because AdTry tests them; the month-card tries below are only shown.
    mcounts = data.ad_times;
    const std::string left = LocalLanguage::L("剩余次数：");
    mRound->set_text(std::to_string(data.round));
    mBeans->set_text("+" + std::to_string(data.beans));
    mTip1->set_text(left + std::to_string(data.ad_times));
    mTip2->set_text(left + std::to_string(data.mc_times));
    mAllCount->set_text(left + std::to_string(counts));
    if (Pages* p = pages.get()) p->lobby_count(std::to_string(counts) + "/" + std::to_string(kFreeTries));
    engine::Log::info("PveSecondPage: round ", data.round, ", tries left ", counts, ", ad tries ", data.ad_times,
                      ", month-card tries ", data.mc_times);
}

void PveSecondPage::AdTry() {
    // TriesLeft never gives more than kFreeTries, so testing for equality is enough. This comes
    // before the ad count: with all three tries left the player is told they are full, even if no
    // ad try remains.
    if (counts == kFreeTries) {
        Toast("次数已满");
        return;
    }
    if (mcounts == 0) {
        Toast("剩余次数不足");
        return;
    }
    GameMain::ReportAdStart("协同");
    // The extra try is requested from the ad's callback, not on the tap. Setdata changes the
    // counts once a new list comes.
    if (channel* c = bridge()) c->ShowAd([] { Servers::SendMsg<ad_dec_pve_req>(); }, "协同", "加次数");
    Click();
}

void PveSecondPage::Sweep() {
    Click();
    // rounds and counts are 0 until the first list arrives, so a tap before that ends here with a
    // toast and starts no ad.
    if (rounds < kSweepRounds) {
        Toast("条件未达成");
        return;
    }
    // A sweep needs a try left, just as a battle does.
    if (counts == 0) {
        Toast("剩余次数不足");
        return;
    }
    if (channel* c = bridge()) c->ShowAd([] { Servers::SendMsg<ps_get_rewards_req>(); }, "协同扫荡", "扫荡");
    GameMain::ReportAdStart("协同扫荡");
}

// Result 0 is a granted try: the popup shows it, and the new list brings the counts up to date. 1
// and 2 are refusals with their own toasts, and other values are ignored.
void PveSecondPage::OnMonthCardTry(uint32_t result) {
    switch (result) {
        case 0:
            if (Pages* p = pages.get()) p->reward_try(1);
            Servers::SendMsg<ps_get_list_req>();
            break;
        case 1: Toast("月卡次数不足"); break;
        case 2: Toast("当前模式次数已满"); break;
        default: break;
    }
}

void PveSecondPage::OnSweep(const ps_get_rewards& res) {
    switch (res.error) {
        case 0:
            if (Pages* p = pages.get()) {
                // add_points is what this sweep gave and goes to the popup; pointsAll is the new
                // total and goes to the lobby's bean bar.
                p->reward_beans(int(res.add_points));
                p->lobby_beans(int(res.pointsAll));
            }
            Servers::SendMsg<ps_get_list_req>();
            if (GameMain* main = GameMain::inst) main->ReportAd("协同扫荡", "扫荡", "成功");
            engine::Log::info("PveSecondPage: swept, +", res.add_points, " beans, ", res.pointsAll, " in all");
            break;
        case 1: Toast("目标未达成"); break;
        case 2: Toast("对战次数不足"); break;
        default: break;
    }
}

std::string PveSecondPage::ResetText(uint64_t now) {
    // Whole days since the epoch, plus one, give the next midnight. For now = 90061 that is
    // 172800, so 82739 seconds are left: 22 hours, 58 minutes, 59 seconds. Exactly at midnight the
    // result is a full 24 hours, never 0.
    const uint64_t left = (now / 86400 + 1) * 86400 - now;
    return LocalLanguage::L("刷新时间剩余：") + std::to_string(left / 3600) + LocalLanguage::L("小时") +
           std::to_string(left % 3600 / 60) + LocalLanguage::L("分钟") + std::to_string(left % 60) + LocalLanguage::L("秒");
}

void PveSecondPage::TimeCut() { mDownTips->set_text(ResetText(Util::GetUTCTimeStamp())); }
