/*
 * Shows a two-tier gift page with three daily gifts per tier and claims them from the server.
 * login_init registers the handlers and schedules the first state request. The answer reaches
 * data_list, which unpacks the claimed flags, works out the days and redraws the chosen tier.
 * Claim sends a gift's number, and a successful answer shows the gift and requests the state
 * again. All six gifts share one numbering, with tier 1 before tier 2.
 */
#include "shop/FirstPayPage.h"

#include <string>

#include "core/app/Servers.h"
#include "core/app/Util.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "heroes/UIheromainpage.h"
#include "shop/PaidKit.h"
#include "shop/PaidLinks.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::Log;

namespace {

constexpr const char* kFree = "免费领取";
constexpr const char* kTaken = "已领取";
// The gift pictures of each tier's three days.
constexpr std::array<const char*, FirstPayPage::kDays> kTier1Icons = {"coin", "hero", "gem"};
constexpr std::array<const char*, FirstPayPage::kDays> kTier2Icons = {"gem", "hero", "chest"};

}  // namespace

// Counts midnights passed in UTC, not spans of 24 hours: from 172799 to 172800 is one second but
// gives day 1. A start below 86400, including 0 for a tier without a start time, gives -1. Both
// day numbers are made signed before subtracting, so a start later than now yields a negative day
// instead of wrapping.
int32_t FirstPayPage::DayOf(uint64_t start, uint64_t now) {
    if (start < 86400) return -1;
    return int32_t(int64_t(now / 86400) - int64_t(start / 86400));
}

void FirstPayPage::awake() {
    engine::SingleInstance<FirstPayPage>::awake();
    Build();
}

void FirstPayPage::Build() {
    engine::GameObject* root = game_object();
    kit::make_popup(root, 45);
    kit::Panel panel = kit::panel(root, "panel", "首充礼包", {960, 1200}, {}, {.close_hides = false});
    close_btn = panel.close;
    engine::GameObject* c = panel.content;
    btn_1 = kit::labelled_button(c, "btn_1", "第一档", {300, 100}, {-160, 420}, kit::Tone::Reward);
    btn_2 = kit::labelled_button(c, "btn_2", "第二档", {300, 100}, {160, 420}, kit::Tone::Info);
    mBtn1Redpoint = kit::red_point(btn_1.button->game_object(), "mBtn1Redpoint", 36);
    mBtn2Redpoint = kit::red_point(btn_2.button->game_object(), "mBtn2Redpoint", 36);
    mAmount = kit::label(c, "mAmount", "", {700, 60}, {0, 310}, kit::kBodySize, false);
    mAmount->set_color(kit::palette::kSoil);
    for (int i = 0; i < kDays; ++i) {
        const float x = -290.0f + 290.0f * float(i);
        const std::string n = std::to_string(i);
        kit::label(c, "day" + n, "第" + std::to_string(i + 1) + "天", {260, 60}, {x, 200})->set_color(kit::palette::kInk);
        engine::GameObject* bg = widgets::rect(c, "common_bg" + n, {250, 250}, {x, 20});
        widgets::image(bg, "bg", {250, 250})->set_color(kit::palette::kGold);
        // Both tiers' pictures lie on the same spot; DrawTier shows the ones of the selected tier.
        slot1[size_t(i)] = paid::icon_image(bg, "slot1_" + n, kTier1Icons[size_t(i)], {180, 180})->game_object();
        slot2[size_t(i)] = paid::icon_image(bg, "slot2_" + n, kTier2Icons[size_t(i)], {180, 180})->game_object();
        slots[size_t(i)] = kit::labelled_button(c, "slots" + n, kFree, {250, 96}, {x, -190}, kit::Tone::Reward);
        redpoints[size_t(i)] = kit::red_point(slots[size_t(i)].button->game_object(), "redpoint" + n, 32);
        // The day i is captured by value, since the loop variable is gone when the button is
        // tapped. The tier is not captured: Claim reads pageId at that moment.
        slots[size_t(i)].button->on_click().add_listener([this, i] {
            AudioMgr::Click();
            Claim(i);
        });
    }
    btn_3 = kit::labelled_button(c, "btn_3", "商店", {380, 110}, {0, -420}, kit::Tone::Action, "shop");
    btn_1.button->on_click().add_listener([this] {
        AudioMgr::Click();
        SetBtnPage(btn_1, btn_2, 1);
    });
    btn_2.button->on_click().add_listener([this] {
        AudioMgr::Click();
        SetBtnPage(btn_2, btn_1, 2);
    });
    close_btn->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    btn_3.button->on_click().add_listener([this] {
        AudioMgr::Click();
        if (UIselectbtns* tabs = UIselectbtns::inst; tabs && tabs->UIshopToggle) tabs->UIshopToggle->set_is_on(true);
        page::hide(this);
    });
    mAmount->set_text(LocalLanguage::L("已充值") + " " + paid::money_text(0) + LocalLanguage::L("元"));
    // Comes last because it draws at once and needs the day buttons, pictures and red points built
    // above.
    SetBtnPage(btn_1, btn_2, 1);
}

void FirstPayPage::on_enable() {
    // The button test lets this run before Build has made the widgets. Enabling the page returns
    // it to tier 1.
    if (btn_1.button) SetBtnPage(btn_1, btn_2, 1);
}

void FirstPayPage::login_init() {
    NetSession::On<first_pay_nt>([](NetSession*, const first_pay_nt& nt) {
        if (FirstPayPage* p = inst) p->OnFirstPay(nt);
    });
    NetSession::On<FPget_data_list>([](NetSession*, const FPget_data_list& fp) {
        if (FirstPayPage* p = inst) p->data_list(fp);
    });
    NetSession::On<get_FPrewards::res>([](NetSession*, const get_FPrewards::res& res) {
        if (FirstPayPage* p = inst) p->OnClaimAnswer(res);
    });
    // The request goes out after the handlers are in place, so its answer finds them.
    invoke("send", 0.2, [this] { send(); });
}

void FirstPayPage::send() { Servers::SendMsg<first_pay_state_req>(); }

void FirstPayPage::data_list(const FPget_data_list& fp) {
    mLast = fp;
    if (mAmount)
        mAmount->set_text(LocalLanguage::L("已充值") + " " + paid::money_text(fp.paymoney_all) + LocalLanguage::L("元"));
    // Bits 1 to 6 hold the flags and bit 0 is not read. A process of 18 (bits 1 and 4) sets
    // entries 0 and 3, the first gift of each tier.
    for (int k = 1; k <= 6; ++k) rec_Process[size_t(k - 1)] = (fp.process >> k) & 1u;
    // Must run before the redraw below, because it sets day_1 and day_2, which DrawTier reads for
    // the red points.
    SetRedPoint(fp);
    // Keeps the tier the player is looking at: pageId counts from 0 while the last argument counts
    // from 1, so pageId 1 is passed as 2.
    if (pageId == 1) SetBtnPage(btn_2, btn_1, 2);
    else SetBtnPage(btn_1, btn_2, 1);
}

void FirstPayPage::SetRedPoint(const FPget_data_list& fp) {
    const uint64_t now = Util::GetUTCTimeStamp();
    day_1 = DayOf(fp.first_time, now);
    day_2 = DayOf(fp.second_time, now);
    // A tier's button gets a red point when at least one of its three gifts is claimable, and the
    // page's entry when either tier has one. DrawTier uses the same Claimable test, so the marks
    // agree.
    bool tier[2] = {false, false};
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kDays; ++i)
            if (Claimable(rec_Process[size_t(3 * t + i)], t == 0 ? day_1 : day_2, i)) tier[t] = true;
    mBtn1Redpoint.show(tier[0]);
    mBtn2Redpoint.show(tier[1]);
    mIconRedpoint = tier[0] || tier[1];
    if (PaidLinks::Pages* links = PaidLinks::get()) links->EntryRedPoint(PaidLinks::Entry::first_pay, mIconRedpoint);
}

// The first button is the selected one and the second the other, so callers swap the arguments
// along with num.
void FirstPayPage::SetBtnPage(kit::LabelButton& btn1, kit::LabelButton& btn2, int num) {
    if (!btn1.button || !btn2.button) return;
    kit::set_inert(btn1, false, kit::Tone::Reward);
    kit::set_inert(btn2, false, kit::Tone::Info);
    pageId = num == 2 ? 1 : 0;
    DrawTier();
}

void FirstPayPage::DrawTier() {
    const int32_t day = pageId == 1 ? day_2 : day_1;
    for (int i = 0; i < kDays; ++i) {
        if (slot1[size_t(i)]) slot1[size_t(i)]->set_active(pageId == 0);
        if (slot2[size_t(i)]) slot2[size_t(i)]->set_active(pageId == 1);
        // Flags lie tier after tier: tier 2, day 3 is 3 * 1 + 2 = 5, the last entry.
        const uint32_t flag = rec_Process[size_t(3 * pageId + i)];
        kit::LabelButton& slot = slots[size_t(i)];
        if (!slot.label) continue;
        paid::say(slot.label, flag == 0 ? kFree : kTaken);
        // Just a taken gift disables its button. One whose day has not come can still be tapped,
        // and the server's refusal is then shown by OnClaimAnswer.
        kit::set_inert(slot, flag != 0, kit::Tone::Reward);
        redpoints[size_t(i)].show(Claimable(flag, day, i));
    }
}

void FirstPayPage::Claim(int i) {
    get_FPrewards req;
    // Gift numbers run from 1 to 6 and match the bit numbers in process: the first day of tier 2
    // is 0 + 1 + 3 = 4.
    req.index = uint32_t(i + 1 + (pageId == 1 ? 3 : 0));
    Servers::SendMsg(req);
}

void FirstPayPage::OnClaimAnswer(const get_FPrewards::res& res) {
    switch (res.error) {
        case 0:
            Receive_rewards(res);
            // The flags are not changed locally; the new state from the server marks the gift as
            // taken and clears its red point.
            send();
            return;
        case 1: MessageAlert::Show(LocalLanguage::L("奖励已领取")); return;
        case 2: MessageAlert::Show(LocalLanguage::L("领取条件未达成")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("时间未到")); return;
        default: return;
    }
}

// The balance or hero list is refreshed even when there are no links to show the gift on. For a
// hero the answer supplies just the count, and the hero itself is the fixed kGiftHero; if that is
// unknown, nothing is shown or added.
void FirstPayPage::Receive_rewards(const get_FPrewards::res& res) {
    PaidLinks::Pages* links = PaidLinks::get();
    const int count = paid::count_of(res.count);
    Log::info("first pay: gift type ", res.type, " x", res.count);
    switch (res.type) {
        case 1: {
            if (!paid::known_hero(kGiftHero, "first pay: gift answer")) return;
            const Protocal::hero_pd hero = paid::hero_gained(kGiftHero, res.count);
            if (links) links->ShowHero(hero, count, {});
            if (UIheromainpage* heroes = UIheromainpage::instance) heroes->RefreshUIHeros({hero});
            return;
        }
        case 2:
            if (links) links->ShowCoins(count, {});
            if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshCoins(wallet::Add{res.count});
            return;
        case 3:
            if (links) links->ShowDiamonds(count, {});
            if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshDiamonds(wallet::Add{res.count});
            return;
        default: return;
    }
}

void FirstPayPage::OnFirstPay(const first_pay_nt& nt) {
    // The amount is divided by 100 as an integer before it goes to the channel, so 3000 is passed
    // as 30. The state is requested again whatever the flag says.
    if (nt.flag == 1)
        if (channel* bridge = channel::inst) bridge->First_pay_money(int(int32_t(nt.amount) / 100));
    send();
}

void FirstPayPage::movePage(bool move) {
    // A page that is not shown is left alone, so it is neither moved nor refreshed.
    if (!page::shown(this)) return;
    if (!move) {
        paid::place(game_object(), 0, 0);
        return;
    }
    // The state is requested while the page is away, and the page stays active so the answer can
    // redraw it before it returns.
    send();
    paid::place(game_object(), paid::kOutOfView, paid::kOutOfView);
}
