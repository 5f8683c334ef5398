/*
 * Rebuilds the daily sign-in column at each login, sends claims and applies the server's answers.
 * LoginRefreshGroup unpacks the sign-in state, creates one cell per table record and gives each
 * its look; it must run before the claim and scroll code has cells to work on. A cell's button
 * calls the page's Claim, and the answer comes back through the handler registered in awake to
 * CRecRewards, which marks the cell and credits the rewards. Scrolling is a single offset in
 * content units, moved by drags or by a short tween in update, and the jump button and the cells'
 * effects are derived from it every frame.
 */
#include "progression/QiandaoPage.h"

#include <algorithm>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "progression/RecRewards.h"
#include "progression/SmallRedPoint.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

// ---- one day ----

void QiandaoGroup::Build(float width, float height) {
    GameObject* root = game_object();
    mBluebg = progress::picture(root, kit::pictures::kRow);
    mYellowbg = progress::picture(root, "ui/common/button_orange");
    mGoldCard = progress::picture(root, "ui/rewards/cards");
    mBg = widgets::image(root, "mBg", {width, height});
    mBg->set_sprite(mBluebg);
    mTitle_text = kit::label(root, "mTitle_text", "", {220, 90}, {-width / 2 + 130, 30}, kit::kTitleSize, false);
    kit::label(root, "day", "天数", {220, 50}, {-width / 2 + 130, -40}, kit::kSmallSize);
    widgets::image(root, "coin", {70, 70}, {-150, 0})->set_sprite(progress::picture(root, kit::icon_path("coin")));
    CoinText = kit::label(root, "CoinText", "", {150, 60}, {-50, 0}, kit::kBodySize, false);
    widgets::image(root, "gem", {70, 70}, {60, 0})->set_sprite(progress::picture(root, kit::icon_path("gem")));
    DaimondText = kit::label(root, "DaimondText", "", {120, 60}, {150, 0}, kit::kBodySize, false);
    mCard = widgets::image(root, "mCard", {90, 120}, {-270, 0});
    // Fully transparent until SetDate finds a hero card among the day's rewards.
    mCard->set_color({1, 1, 1, 0});
    mBtnRec = kit::labelled_button(root, "mBtnRec", "领取", {210, 96}, {width / 2 - 130, 0}, kit::Tone::Reward);
    // The listener captures no cell and goes through the page instance, so it does not depend on a
    // cell that the next login destroys.
    mBtnRec.button->on_click().add_listener([] {
        if (QiandaoPage::inst) QiandaoPage::inst->Claim();
    });
    Effect = widgets::image(root, "Effect", {60, 60}, {width / 2 - 40, height / 2 - 30})->game_object();
    Effect->get_component<engine::ui::Image>()->set_sprite(progress::picture(root, kit::icon_path("star")));
    // Just these three texts change colour with the cell's state; the day caption keeps its own.
    mAllText = {mTitle_text, CoinText, DaimondText};
    for (engine::ui::Text* t : mAllText) t->set_color(blue);
}

void QiandaoGroup::SetDate(int day, const DaysignSD_Record& record) {
    if (ModifyLanguage* lg = ModifyLanguage::get(mTitle_text->game_object())) lg->SetLG(std::to_string(day));
    else mTitle_text->set_text(std::to_string(day));
    CoinText->set_text("");
    DaimondText->set_text("");
    // Types and amounts are parallel lists, so the loop stops at the shorter one, and at three.
    // Types 1, 2, 6 with amounts 500, 10, 1 give X500 coins, X10 keys and the visible gold card.
    // Types not handled here leave the cell as it is.
    for (size_t i = 0; i < 3 && i < record.rt.size() && i < record.rc.size(); ++i) {
        if (record.rt[i] == 1) CoinText->set_text("X" + std::to_string(record.rc[i]));
        else if (record.rt[i] == 2) DaimondText->set_text("X" + std::to_string(record.rc[i]));
        else if (record.rt[i] == 6) {
            mCard->set_sprite(mGoldCard);
            mCard->set_color({1, 1, 1, 1});
        }
    }
}

// The button stays visible but grey, with its label changed to the claimed text, unlike a future
// day, which has no button.
void QiandaoGroup::SetAllright() {
    mLook = Look::Claimed;
    mBg->set_sprite(mBluebg);
    mBtnRec.button->game_object()->set_active(true);
    progress::grey(mBtnRec.background, true);
    if (ModifyLanguage* lg = ModifyLanguage::get(mBtnRec.label->game_object())) lg->SetLG("已领取");
    else mBtnRec.label->set_text(LocalLanguage::L("已领取"));
}

void QiandaoGroup::SetCurrentRec() {
    mLook = Look::Claimable;
    for (engine::ui::Text* t : mAllText) t->set_color(brown);
    mBg->set_sprite(mYellowbg);
    mBtnRec.button->game_object()->set_active(true);
}

// Also used for the next cell when today's claim is already made: it looks like a future day until
// a login on a later day.
void QiandaoGroup::SetinComing() {
    mLook = Look::Future;
    for (engine::ui::Text* t : mAllText) t->set_color(blue);
    mBg->set_sprite(mBluebg);
    mBtnRec.button->game_object()->set_active(false);
}

// ---- the page ----

void QiandaoPage::awake() {
    engine::SingleInstance<QiandaoPage>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 32);
    // The panel does not hide itself, so the listener below does it after the click sound.
    mPanel = kit::panel(root, "panel", "每日签到", {1000, 1560}, {0, -20}, {.close_hides = false});
    Close_btn = mPanel.close;
    Close_btn->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    mScroll = progress::scroll_list(mPanel.content, "mScroll", {960, 1240}, {0, 60});
    mDownBtn = kit::labelled_button(mPanel.content, "mDownBtn", "", {820, 100}, {0, -640}, kit::Tone::Reward, "cards");
    mDownBtn.button->on_click().add_listener([this] { JumpToGoldDay(); });
    // The handler captures nothing and looks the page up when the answer arrives, so an answer
    // without a page is dropped.
    NetSession::On<get_daysign_rewards::res>([](NetSession*, const get_daysign_rewards::res& res) {
        if (!inst) return;
        if (res.error == 0) inst->CRecRewards(res);
        else if (res.error == 1) progress::toast("已经领过奖励");
        else if (res.error == 2) progress::toast("今日已经签到了");
        else if (res.error == 3) progress::toast("已经全部领完了");
    });
}

void QiandaoPage::LoginRefreshGroup(const Protocal::login::res& answer) {
    // A second login in the same session would otherwise append a second set of cells. Both lists
    // are cleared together because they are indexed in parallel.
    for (GameObject* o : mAllGroups) world().destroy(o);
    mAllGroups.clear();
    mAllGroupDate.clear();
    if (DaysignSD* table = DaysignSD::inst)
        for (size_t i = 0; i < table->records.size(); ++i) {
            GameObject* cell = widgets::rect(mScroll.content, "day" + std::to_string(i + 1), {940, kCellHeight});
            auto* group = cell->add_component<QiandaoGroup>();
            group->Build(940, kCellHeight);
            group->SetDate(int(i) + 1, table->records[i]);
            mAllGroups.push_back(cell);
            mAllGroupDate.push_back(group);
        }
    // Uses the same height and gap as OffsetOfDay; if the two differed, jumps would land between
    // cells.
    progress::stack_rows(mScroll, kCellHeight, kCellGap);
    // The state is packed: the low 8 bits hold the days claimed, the next 16 the day of the last
    // claim, counted in UTC days since the epoch. 5120005 is 20000 * 256 + 5, so five days are
    // claimed, the last on day 20000, and the next to claim is the sixth.
    const uint32_t count = answer.daysign_datas & 0xFFu;
    const uint32_t last_day = (answer.daysign_datas >> 8) & 0xFFFFu;
    mRewardsIndex = int(count) + 1;
    const uint64_t today = Util::GetUTCTimeStamp() / 86400;
    SmallRedPoint* points = SmallRedPoint::inst;
    // The index is 0-based, so cells below count are claimed and the cell at count is the next
    // one. That cell is claimable if the last claim was not made today.
    for (size_t i = 0; i < mAllGroupDate.size(); ++i) {
        if (i < count) mAllGroupDate[i]->SetAllright();
        else if (i > count) mAllGroupDate[i]->SetinComing();
        else if (today != last_day) {
            if (points) {
                points->SetRP(6, true, 1);
                points->SetRP(4, true, 1);
            }
            mAllGroupDate[i]->SetCurrentRec();
            dayRec = false;
        } else {
            if (points) {
                points->SetRP(6, false, 0);
                points->SetRP(4, false, 0);
            }
            mAllGroupDate[i]->SetinComing();
        }
    }
    Log::info("QiandaoPage: ", count, " days signed, ", dayRec ? "nothing to claim" : "today to claim");
}

void QiandaoPage::Claim() {
    AudioMgr::Click();
    get_daysign_rewards req;
    // The clamp keeps a negative index from wrapping to a huge number in the unsigned field.
    req.progress = uint32_t(std::max(mRewardsIndex, 0));
    Servers::SendMsg(req);
}

void QiandaoPage::CRecRewards(const get_daysign_rewards::res& res) {
    // A day beyond the cells has no cell to mark; the rewards still count.
    if (res.progress >= 1 && res.progress <= mAllGroupDate.size()) {
        // The server's day is 1-based: day 3 is cell 2. The range check above also keeps day 0
        // from wrapping around in this subtraction.
        QiandaoGroup* cell = mAllGroupDate[res.progress - 1];
        cell->SetAllright();
        FlyCoinKey::OpenFly(3, cell->mBtnRec.button->game_object(), 5);
    } else {
        Log::error("QiandaoPage: day ", res.progress, " has no cell");
    }
    for (const auto& r : res.rewards) {
        if (r.rt == 1) progress::add_coins(r.rc);
        else if (r.rt == 2) progress::add_keys(r.rc);
        else {
            // Any type other than 1 and 2 is handled as hero cards. This popup overload just
            // displays the record, so merge_hero is needed to add it to the collection.
            const Protocal::hero_pd hero = progress::owned_plus(r.sid, r.rc);
            if (RecRewards* popup = RecRewards::inst) popup->Set(hero, int(r.rc));
            progress::merge_hero(hero);
        }
    }
    if (SmallRedPoint* points = SmallRedPoint::inst) {
        points->SetRP(6, false, 0);
        points->SetRP(4, false, 0);
    }
    engine::Prefs& prefs = world().prefs();
    // Claiming the second day sets the marker and any other claim clears it. mRewardsIndex is not
    // advanced here, so it still equals 2 when on_disable tests it together with the marker.
    prefs.set_int(RateKey(), res.progress == 2 ? 1 : 0);
    // Preferences without a file exist in memory alone, so there is nothing to write.
    if (!prefs.file().empty()) prefs.save();
}

// The player id in the key keeps accounts on one device from sharing a marker.
std::string QiandaoPage::RateKey() { return std::string(kRateKey) + std::to_string(UILogin::loginRes.pid); }

float QiandaoPage::ScrollOffset() const {
    if (!mScroll.content) return 0;
    return mScroll.content->get_component<engine::ui::RectTransform>()->anchored_position().y;
}

void QiandaoPage::SetScrollOffset(float offset) {
    if (!mScroll.content) return;
    auto* rt = mScroll.content->get_component<engine::ui::RectTransform>();
    const float view = mScroll.viewport->get_component<engine::ui::RectTransform>()->size_delta().y;
    // Thirty cells make 7020 of content; in a 1240 viewport the largest offset is 5780. Content no
    // taller than the viewport gives 0, which pins it to the top.
    const float most = std::max(0.0f, rt->size_delta().y - view);
    rt->set_anchored_position({0, std::clamp(offset, 0.0f, most)});
}

// Each cell takes 234, so day 1 is at 0 and day 7 at 6 * 234 = 1404. Day 0 or less counts as day
// 1.
float QiandaoPage::OffsetOfDay(int day) const { return float(std::max(day - 1, 0)) * (kCellHeight + kCellGap); }

int QiandaoPage::GoldDayAt(float offset) const {
    // The first gold day whose cell is not yet scrolled past.
    for (int g : kGoldDays)
        if (offset < OffsetOfDay(g)) return g;
    return 30;
}

// Starts from the current offset, so a call during a running tween redirects it without a leap.
void QiandaoPage::TweenTo(float offset) {
    tween_from_ = ScrollOffset();
    tween_to_ = offset;
    tween_t_ = 0;
    tweening_ = true;
}

void QiandaoPage::JumpToGoldDay() { TweenTo(OffsetOfDay(mGoldDays)); }

// Leaves the previous day above the one to claim: for day 5 the target is 936 - 234 = 702, with
// day 4 at the top and day 5 second. Days 1 to 3 are already in view from the top.
void QiandaoPage::JumpInCurrent() {
    SetScrollOffset(0);
    // From the fourth day on, the day to claim comes into view.
    if (mRewardsIndex >= 4 && mRewardsIndex <= int(mAllGroups.size())) TweenTo(OffsetOfDay(mRewardsIndex) - (kCellHeight + kCellGap));
}

void QiandaoPage::on_enable() {
    GameMain::mSecPage = true;
    invoke("JumpInCurrent", kJumpDelay, [this] { JumpInCurrent(); });
}

void QiandaoPage::on_disable() {
    // Without this, a tween cut short by closing would carry on at the next opening.
    tweening_ = false;
    engine::Prefs& prefs = world().prefs();
    if (mRewardsIndex == 2 && prefs.has(RateKey()) && prefs.get_int(RateKey()) == 1) TipsAlert::FiveStars();
    GameMain::mSecPage = false;
}

void QiandaoPage::update() {
    // The page is hidden from here on, so the rest of the frame's work is skipped.
    if (world().service<engine::ui::Input>().back_pressed()) {
        page::hide(this);
        return;
    }
    if (tweening_) {
        tween_t_ += world().clock().delta_time();
        // Linear progress, capped at 1 so a long frame cannot overshoot. A target past the end is
        // harmless, as SetScrollOffset clamps every step.
        const float k = std::min(tween_t_ / kTweenSeconds, 1.0f);
        SetScrollOffset(tween_from_ + (tween_to_ - tween_from_) * k);
        if (k >= 1) tweening_ = false;
    }
    const float y = ScrollOffset();
    // Taken from the offset each frame, so drags by the player change the target too. With 30
    // cells the jump button hides from offset 6786 - 1200 = 5586 on.
    mGoldDays = GoldDayAt(y);
    // Near the end of the list the jump has nowhere to go.
    mDownBtn.button->game_object()->set_active(y < OffsetOfDay(int(mAllGroups.size())) - 1200);
    // The label is rewritten when the target changes, not every frame. The remembered day starts
    // at 0, which is no gold day, so the first update fills the label.
    if (mGoldDays != mgoldDays_bp) {
        if (ModifyLanguage* lg = ModifyLanguage::get(mDownBtn.label->game_object()))
            lg->SetLG("第" + std::to_string(mGoldDays) + "天赠送金色传说英雄");
        mgoldDays_bp = mGoldDays;
    }
    // A cell's effect shows only while it is inside the list's window.
    const float view = mScroll.viewport->get_component<engine::ui::RectTransform>()->size_delta().y;
    for (size_t i = 0; i < mAllGroups.size(); ++i) {
        const float top = OffsetOfDay(int(i) + 1) - y;
        // A partly visible cell counts as outside. At offset 0 in a 1240 window, day 5 ends at 936
        // + 220 = 1156 and is inside, while day 6 would end at 1390 and is not.
        const bool inside = top >= 0 && top + kCellHeight <= view;
        if (mAllGroupDate[i]->Effect->active_self() != inside) mAllGroupDate[i]->Effect->set_active(inside);
    }
}
