/*
 * Turns a table of trophy thresholds into a scrolled climb of rows and keeps their claim marks in
 * step with the server. awake builds the empty frame and registers the answer handler; Login then
 * fills it once with rows and, after a delay, applies the marks of the login answer. mAllRows,
 * mAllExp and mAllRewards share one index, which the button listeners and the login bits also use,
 * so the row order must not change once the rows are drawn. A tap marks nothing itself: it sends a
 * request, and OnClaimAnswer sets the mark, shows the reward and recounts what is claimable.
 */
#include "progression/DengjiBaoxiang.h"

#include <algorithm>
#include <cmath>

#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/Ctt.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/ShopMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "progression/DjrewardsTip.h"
#include "progression/RecRewards.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;

namespace {

// Both entries must be 6. A record with one 6, or with 6 beside another type, is treated as a
// reward row.
bool level_record(const PvplvlRewardsSD::Record& r) { return r.rt.size() == 2 && r.rt[0] == 6 && r.rt[1] == 6; }
bool hero_record(const PvplvlRewardsSD::Record& r) { return !r.rt.empty() && r.rt[0] == 3; }

// An empty string means the type has no picture; ShowRow then draws no button for that reward, so
// its entry in mS_group_slots stays null.
const char* reward_icon(int type) {
    switch (type) {
        case 0: return "coin";
        case 1: return "gem";
        case 5: return "cards";
        default: return "";
    }
}

std::string reward_label(int count) { return "X" + std::to_string(count); }

}  // namespace

// The loop has no step of its own: each branch must move i past what it has read, or the loop
// would never end.
std::vector<DengjijiangliGroup> DengjiBaoxiang::BuildRows(const std::vector<PvplvlRewardsSD::Record>& records) {
    std::vector<DengjijiangliGroup> rows;
    for (size_t i = 0; i < records.size();) {
        const PvplvlRewardsSD::Record& r = records[i];
        DengjijiangliGroup row;
        row.mRow = r.row;
        row.mThisRewardNeedExp = r.exp;
        if (hero_record(r)) {
            // Every record of the row names one hero; the row needs the last one's experience.
            row.kind = DengjijiangliGroup::Kind::HeroUnlock;
            row.mType = 3;
            row.mName = r.lvlname;
            row.mIcon = r.lvlpic;
            // The first pass always matches, since records[i] is still r, so at least one record
            // is consumed. Two hero records of row 4 with exp 100 and 120 become one row with two
            // heroes that needs 120.
            while (i < records.size() && records[i].row == r.row && hero_record(records[i])) {
                if (!records[i].rtid.empty()) row.heroes.push_back(records[i].rtid[0]);
                row.mThisRewardNeedExp = records[i].exp;
                ++i;
            }
        } else if (level_record(r)) {
            row.kind = DengjijiangliGroup::Kind::Level;
            row.mName = r.lvlname;
            row.mIcon = r.lvlpic;
            ++i;
        } else {
            row.kind = DengjijiangliGroup::Kind::Reward;
            row.mType = r.rt.empty() ? 0 : r.rt[0];
            row.rt = r.rt;
            row.rc = r.rc;
            row.rtid = r.rtid;
            ++i;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// With exps 0, 50, 100 in rows 1, 2, 3, an exp of 60 stops at the second record because 100 is
// more, and gives row 2. An exp of 50 also gives row 2, by equality.
int DengjiBaoxiang::findRow(const std::vector<PvplvlRewardsSD::Record>& records, int exp) {
    if (records.empty() || exp < records.front().exp) return 0;
    // Comparing i + 1 with the size keeps records[i + 1] in range; the last record is left to the
    // return below.
    for (size_t i = 0; i + 1 < records.size(); ++i)
        if (records[i].exp == exp || records[i + 1].exp > exp) return records[i].row;
    return records.back().row;
}

// With E 10, 20, 40 and P 0, 200, 400, an exp of 30 stops at k = 1 and gives 200 + 10 / 20 * 200 =
// 300. When thresholds are equal the scan runs on to the last of them: with E 10, 20, 20, 40 and
// rows 200 apart, 19 gives 180 and 20 gives 400.
float DengjiBaoxiang::FindLength(const std::vector<int>& E, const std::vector<float>& P, int exp) {
    const size_t n = std::min(E.size(), P.size());
    if (n == 0 || exp < E[0]) return 0;
    size_t k = 0;
    while (k + 1 < n && E[k + 1] <= exp) ++k;
    // From the last threshold on there is no next row to measure towards, so the bar stays at the
    // last row's position.
    if (k + 1 >= n) return std::fabs(P[k] - P[0]);
    const float base = std::fabs(P[k] - P[0]);
    const int span = E[k + 1] - E[k];
    if (span <= 0) return base;
    return base + float(exp - E[k]) / float(span) * std::fabs(P[k + 1] - P[k]);
}

// The handler looks the page up through inst when the answer arrives instead of capturing this, so
// an answer without a page is dropped. BuildView has to run before Login, which puts the rows into
// mContant.
void DengjiBaoxiang::awake() {
    engine::SingleInstance<DengjiBaoxiang>::awake();
    NetSession::On<pvp_lvl_reward_req::res>([](NetSession*, const pvp_lvl_reward_req::res& res) {
        if (inst) inst->OnClaimAnswer(res);
    });
    BuildView();
}

void DengjiBaoxiang::BuildView() {
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 30);
    mPanel = kit::panel(root, "panel", "奖杯之路", {1000, 1640}, {0, -60}, {.close_hides = false});
    // The panel is built with close_hides off because this listener does the closing: it hides the
    // page first, then brings the lobby back and lets it remind of what is still unclaimed.
    mPanel.close->on_click().add_listener([] {
        AudioMgr::Click();
        if (!inst) return;
        page::hide(inst);
        if (Lobby* l = lobby.get()) {
            l->show_lobby();
            l->remind();
        }
    });
    GameObject* content = mPanel.content;
    // The trophies now, at the top; the VIP hint beside them.
    kit::Counter trophies = kit::counter(content, "mSliderText", "trophy", {300, 70}, {-300, 680});
    mSliderText = trophies.value;
    mVipTip = kit::labelled_button(content, "mVipTip", "开通VIP领取第二份奖励", {520, 90}, {200, 680}, kit::Tone::Reward, "lock");
    mVipTip.button->on_click().add_listener([] {
        AudioMgr::Click();
        Servers::SendMsg(vip_buy{});
    });
    // Hidden until OpenVipTip learns from the login answer whether the second rewards are locked.
    mVipTip.button->game_object()->set_active(false);
    mAlert = widgets::rect(content, "mAlert", {1, 1});

    // The window onto the road is 1320 high. Login and SetSlider use the same number for the
    // content size and the scroll position, so the three must change together.
    GameObject* list = widgets::rect(content, "scroll", {960, 1320}, {0, -60});
    list->add_component<engine::ui::RectMask>();
    auto* scroll = list->add_component<engine::ui::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_movement_type(engine::ui::MovementType::Clamped);
    mContant = widgets::rect(list, "mContant", {960, 1320});
    scroll->set_content(mContant->get_component<engine::ui::RectTransform>());
}

// row must be an element of mAllRows, not a copy, because its index comes from its address. The
// content must already have its final height, since the row is placed from the bottom edge.
void DengjiBaoxiang::ShowRow(DengjijiangliGroup& row) {
    GameObject* parent = mContant;
    const size_t index = size_t(&row - mAllRows.data());
    auto* rt = parent->get_component<engine::ui::RectTransform>();
    // For ten rows Login makes the content 2040 high, so the first row sits at -1020 + 100 + 20 =
    // -900, the second at -700, and so on upwards.
    const float height = rt ? rt->size_delta().y : 1320;
    // The first row at the bottom: the road climbs with the trophies.
    const float y = -height / 2 + kRowHeight / 2 + 20 + kRowHeight * float(index);
    row.root = widgets::image(parent, "row" + std::to_string(row.mRow), {860, kRowHeight - 16}, {30, y})->game_object();
    row.root->get_component<engine::ui::Image>()->set_sprite(
        world().service<engine::Resources>().load<engine::Sprite>(kit::pictures::kRow));
    // The trophies the row needs, on the bar at the left.
    kit::Counter need = kit::counter(row.root, "mpvp_exp", "trophy", {180, 60}, {-320, 0});
    need.set(row.mThisRewardNeedExp);
    if (row.kind == DengjijiangliGroup::Kind::Reward) {
        row.mBg_S_groupbtn = row.root->add_component<engine::ui::Button>();
        // The listener keeps the index rather than a reference and checks it against the current
        // rows before use.
        row.mBg_S_groupbtn->on_click().add_listener([index] {
            if (inst && index < inst->mAllRows.size()) inst->OpenRowTip(inst->mAllRows[index]);
        });
        // Stops at the shorter of rt and rc, so a row with one type or one count gets one button
        // at most.
        for (int i = 0; i < 2 && size_t(i) < row.rt.size() && size_t(i) < row.rc.size(); ++i) {
            const int type = row.rt[size_t(i)];
            const int count = row.rc[size_t(i)];
            const char* icon = reward_icon(type);
            if (*icon == 0) continue;
            kit::LabelButton slot = kit::labelled_button(row.root, i == 0 ? "free" : "second", reward_label(count),
                                                         {270, 120}, {-60.0f + 300.0f * float(i), 0}, kit::Tone::Reward, icon);
            row.mS_group_slots[size_t(i)] = slot;
            slot.button->on_click().add_listener([index, i] {
                if (inst) inst->OnSlotTap(index, i);
            });
            engine::ui::Text* got = kit::label(slot.button->game_object(), "GetDown", "已领取", {260, 40}, {0, -78}, kit::kSmallSize);
            got->set_color(kit::palette::kLeaf);
            got->game_object()->set_active(false);
            row.mGetDownText[size_t(i)] = got;
            if (i == 1) {
                kit::label(slot.button->game_object(), "mVIP_tip", "VIP", {120, 36}, {0, 78}, kit::kSmallSize, false)
                    ->set_color(kit::palette::kSoil);
                engine::ui::Image* lock = widgets::image(slot.button->game_object(), "mLock_tip", {56, 56}, {116, 40});
                lock->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("lock")));
                // The lock picture takes no pointer input of its own; it lies over the corner of
                // the slot's button.
                lock->set_raycast_target(false);
                row.mLock_tip = lock->game_object();
                row.mLock_tip->set_active(row.locked);
            }
        }
    } else if (row.kind == DengjijiangliGroup::Kind::Level) {
        engine::ui::Image* icon = widgets::image(row.root, "mIcon", {150, 150}, {-100, 0});
        icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(row.mIcon));
        kit::label(row.root, "mName", row.mName, {400, 80}, {200, 0}, kit::kBodySize);
    } else {
        kit::label(row.root, "mName", row.mName, {170, 60}, {-130, 0}, kit::kSmallSize);
        // Two heroes side by side; more (up to four) drawn tighter and smaller.
        const bool tight = row.heroes.size() > 2;
        // Three heroes are drawn 96 wide at x 10, 114 and 218; two are 130 wide at 40 and 180.
        // Heroes past the fourth stay in row.heroes but get no card.
        for (size_t h = 0; h < row.heroes.size() && h < 4; ++h) {
            UIHeroSlot* card = UIHeroSlot::Make(row.root, "hero" + std::to_string(h), tight ? engine::Vec2{96, 130} : engine::Vec2{130, 176},
                                                {(tight ? 10.0f : 40.0f) + (tight ? 104.0f : 140.0f) * float(h), 0}, UIHeroSlot::kStays, 0);
            // A negative table id becomes 0 here; converted directly to unsigned it would turn
            // into a huge id.
            const uint32_t sid = uint32_t(std::max(row.heroes[h], 0));
            card->SetData(std::optional<Protocal::hero_pd>(Protocal::hero_pd{sid, UIheromainpage::BaseLevel(sid), 0}));
        }
    }
}

void DengjiBaoxiang::Login() {
    mRecords.clear();
    if (PvplvlRewardsSD::inst) mRecords = PvplvlRewardsSD::inst->records;
    // The records are copied at each login, but rows and their objects are made once; running this
    // block again would draw a second set of rows into mContant.
    if (!mbInit) {
        mbInit = true;
        mAllRows = BuildRows(mRecords);
        mAllExp.clear();
        mAllRewards.clear();
        // Filled in row order, so that an index into mAllRows also fits these two lists. Level and
        // hero-unlock rows have no counts and enter with count 0.
        for (const DengjijiangliGroup& row : mAllRows) {
            mAllExp.push_back(row.mThisRewardNeedExp);
            mAllRewards.push_back({row.mType, row.rc.empty() ? 0 : row.rc[0]});
        }
        if (auto* rt = mContant ? mContant->get_component<engine::ui::RectTransform>() : nullptr) {
            // The extra 40 is the 20 left free below the first row and above the last. Five rows
            // would need 1040, so the height stays at 1320 and nothing scrolls.
            rt->set_size_delta({960, std::max(1320.0f, kRowHeight * float(mAllRows.size()) + 40)});
            const float height = rt->size_delta().y;
            // The first rows in view: the road starts at the bottom.
            rt->set_anchored_position({0, (height - 1320) / 2});
            GameObject* bars = widgets::rect(mContant, "bars", {24, height}, {-430, 0});
            engine::ui::Image* track = widgets::image(bars, "track", {24, height});
            track->set_color({0.75f, 0.7f, 0.6f, 1});
            // Both bars start with no height; SetSlider gives them their length and place.
            mSliderGrayImage = widgets::image(bars, "mSliderGrayImage", {24, 0});
            mSliderGrayImage->set_color({0.85f, 0.78f, 0.5f, 1});
            mSliderImage = widgets::image(bars, "mSliderImage", {24, 0});
            mSliderImage->set_color(kit::palette::kGold);
        }
        if (mContant)
            for (DengjijiangliGroup& row : mAllRows) ShowRow(row);
    }
    Log::info("DengjiBaoxiang: ", mRecords.size(), " trophy-road records in ", mAllRows.size(), " rows");
    // The login answer's marks land once the rows have settled; the lobby opens the road (and reminds of
    // it) a while later. Both run on game time, so a relogin restarts them.
    cancel_invoke(kLoginBuild);
    cancel_invoke(kLoginShow);
    // loginRes is read when the delay ends, not when Login is called. The marks come before
    // SetSlider, and both finish well before the lobby is reminded at 2 seconds.
    invoke(kLoginBuild, kLoginBuildSeconds, [this] {
        LoginRrfreshRewards(UILogin::loginRes);
        SetSlider();
    });
    invoke(kLoginShow, kLoginShowSeconds, [this] {
        if (Lobby* l = lobby.get()) l->remind();
        isOk = true;
    });
}

// May run before Login has made any rows: the lengths are then 0 and the missing bars are skipped.
void DengjiBaoxiang::on_enable() {
    SetSlider();
}

// Row positions are counted from the first row's middle at 0, 200, 400 and so on, the same spacing
// ShowRow uses, so a bar ends level with the row it has reached.
void DengjiBaoxiang::SetSlider() {
    std::vector<float> points;
    for (size_t i = 0; i < mAllRows.size(); ++i) points.push_back(kRowHeight * float(i));
    // The bars start at the first row's middle.
    auto size = [this, &points](engine::ui::Image* bar, int exp) {
        if (!bar || !mContant) return;
        auto* rt = bar->game_object()->get_component<engine::ui::RectTransform>();
        const float length = FindLength(mAllExp, points, exp);
        const float height = mContant->get_component<engine::ui::RectTransform>()->size_delta().y;
        rt->set_size_delta({24, length});
        // The position is that of the bar's middle, hence the half length. With a height of 2040
        // and a length of 300 it is -750, which puts the lower end at -900, the first row's
        // middle.
        rt->set_anchored_position({0, -height / 2 + kRowHeight / 2 + 20 + length / 2});
    };
    size(mSliderGrayImage, Playerdata::Exp_max);
    size(mSliderImage, Playerdata::Exp);
    // The row the trophies reach in view, a little above the bottom of the list. From 60 trophies the list
    // slides up to it from further below, the further the more trophies.
    if (mContant) {
        auto* rt = mContant->get_component<engine::ui::RectTransform>();
        // With a height of 2040, spare is 720. A reach of 700 gives 360 - 200 = 160; any reach up
        // to 500 keeps the starting 360, and the clamp stops at -360, where the top of the road is
        // in view.
        const float spare = std::max(rt->size_delta().y - 1320, 0.0f);
        const float reach = FindLength(mAllExp, points, Playerdata::Exp);
        const float target = spare / 2 - std::clamp(reach - 500, 0.0f, spare);
        // A slide still running from an earlier call would go on moving the list after it is
        // placed below, so it is ended first.
        world().service<engine::Tweens>().kill(rt);
        const ScrollIn in = ScrollInFor(Playerdata::Exp);
        rt->set_anchored_position({0, target - in.below});
        if (in.seconds > 0) engine::anchored_move_y_to(rt, target, in.seconds);
    }
    if (mSliderText) mSliderText->set_text(kit::counter_text(Playerdata::Exp));
}

// The higher limit is tested first, since 240 also passes the test for 60. At 59 both values are 0
// and SetSlider puts the list straight on its target.
DengjiBaoxiang::ScrollIn DengjiBaoxiang::ScrollInFor(int exp) {
    if (exp >= 240) return {2000, 0.5f};
    if (exp >= 60) return {1000, 0.4f};
    return {};
}

// Searches by the table's row number, which is what the claim messages carry, not by index. The
// pointer leads into mAllRows and holds only while that vector is not changed.
DengjijiangliGroup* DengjiBaoxiang::FindRowByNumber(int row) {
    for (DengjijiangliGroup& r : mAllRows)
        if (r.mRow == row) return &r;
    return nullptr;
}

// Records a reward as received; it sends and grants nothing. OnClaimAnswer passes 2 for an unknown
// slot so that it ends in the error here. Login bits that fall on level or hero-unlock rows have
// no effect.
void DengjiBaoxiang::Buyallright(DengjijiangliGroup& row, int type) {
    if (type < 0 || type > 1) {
        Log::error("DengjiBaoxiang: TYPE error ", type);
        return;
    }
    if (!row.has_rewards()) return;
    row.GetDown[size_t(type)] = true;
    if (engine::ui::Text* got = row.mGetDownText[size_t(type)]) got->game_object()->set_active(true);
}

// Without the popup's material the row is still flagged as greyed, but its pictures get a null
// material, the same as when the grey is taken off.
void DengjiBaoxiang::BlackWhite(DengjijiangliGroup& row, bool grey) {
    if (!row.has_rewards()) return;
    row.greyed = grey;
    const auto material = grey && DjrewardsTip::inst ? DjrewardsTip::inst->mBlackWhite : nullptr;
    for (const kit::LabelButton& slot : row.mS_group_slots) {
        // A slot whose reward type has no picture, or that the table does not fill, has no button.
        if (!slot.button) continue;
        for (engine::ui::Image* image : slot.button->game_object()->get_components_in_children<engine::ui::Image>(true))
            image->set_material(material);
    }
}

// Bits count rows of each kind, not just reward rows: bit 2 belongs to the third row even if the
// second is a level row. The marks must be set before refreshCanOpenRewards, which reads them.
void DengjiBaoxiang::LoginRrfreshRewards(const Protocal::login::res& res) {
    // FlagArray::test is false past its words, so a short array marks nothing more.
    for (size_t k = 0; k < mAllRows.size(); ++k) {
        if (res.recv_records.test(k)) Buyallright(mAllRows[k], 0);
        if (res.recv_records2.test(k)) Buyallright(mAllRows[k], 1);
    }
    refreshCanOpenRewards();
    // A value other than 0 or 1 leaves the lock as it was.
    if (res.is_vip == 1) OpenVipTip(true);
    else if (res.is_vip == 0) OpenVipTip(false);
}

// Rebuilds the list and the count from nothing, so it can be called again after any change of
// trophies or marks. ReIndex equals the number of rows once all are reached; mAllRewards then has
// no entry at that index.
void DengjiBaoxiang::refreshCanOpenRewards() {
    mCanOpenRewards.clear();
    ReIndex = 0;
    for (DengjijiangliGroup& row : mAllRows) {
        if (Playerdata::Exp < row.mThisRewardNeedExp) {
            // Grey depends on the best trophies, not the current ones. With 150 now and a best of
            // 300, a row at 200 is not greyed although it cannot be claimed, while a row at 400
            // is.
            if (row.has_rewards() && Playerdata::Exp_max < row.mThisRewardNeedExp) BlackWhite(row, true);
            continue;
        }
        ++ReIndex;
        // Only reward rows hold something to claim; a reached level or hero-unlock row is no reward.
        if (!row.has_rewards()) continue;
        // Only the free reward counts here; an unclaimed second reward alone does not put the row
        // in the list.
        if (!row.GetDown[0]) {
            BlackWhite(row, false);
            mCanOpenRewards.push_back({row.mType, row.rc.empty() ? 0 : row.rc[0]});
        }
    }
}

// Under any data version but 2 the second rewards are open without VIP and the hint button stays
// hidden.
void DengjiBaoxiang::OpenVipTip(bool isVip) {
    mVipLocked = Ctt::data_version() == 2 && !isVip;
    for (DengjijiangliGroup& row : mAllRows) {
        row.locked = mVipLocked && row.has_rewards();
        if (row.mLock_tip) row.mLock_tip->set_active(row.locked);
    }
    if (mVipTip.button) mVipTip.button->game_object()->set_active(mVipLocked);
}

// The order of the tests decides the message: a locked second reward of a row not yet reached
// tells of the missing trophies, not of VIP. The marks stay unchanged until the answer comes.
void DengjiBaoxiang::OnSlotTap(size_t index, int slot) {
    if (index >= mAllRows.size() || slot < 0 || slot > 1) return;
    const DengjijiangliGroup& row = mAllRows[index];
    if (Playerdata::Exp < row.mThisRewardNeedExp) {
        MessageAlert::Show(LocalLanguage::L("奖杯数不足，对战模式可以提升奖杯!"));
    } else if (row.GetDown[size_t(slot)]) {
        MessageAlert::Show(LocalLanguage::L("奖励已领取!"));
    } else if (slot == 1 && row.locked) {
        MessageAlert::Show(LocalLanguage::L("请先解锁Vip"));
    } else {
        pvp_lvl_reward_req req;
        // The request names the table's row number, not the index; is_ad carries the slot, 0 or 1.
        req.row = uint32_t(std::max(row.mRow, 0));
        req.is_ad = uint32_t(slot);
        Servers::SendMsg(req);
    }
}

// Any error leaves marks, wallet and popup untouched. Codes without a case, such as 1, end without
// a message.
void DengjiBaoxiang::OnClaimAnswer(const pvp_lvl_reward_req::res& res) {
    switch (res.error) {
        case 0: break;
        case 2: MessageAlert::Show(LocalLanguage::L("已经领取过奖励")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("未找到配置数据")); return;
        case 4: MessageAlert::Show(LocalLanguage::L("奖杯数不足") + "，" + LocalLanguage::L("对战模式可以提升奖杯")); return;
        case 5: MessageAlert::Show(LocalLanguage::L("找不到英雄配置")); return;
        case 6: MessageAlert::Show(LocalLanguage::L("没有这种类型的奖励")); return;
        case 7: MessageAlert::Show(LocalLanguage::L("当前未开通VIP")); return;
        default: return;
    }
    // A row the page does not know is marked nowhere; what the server granted is still shown.
    if (res.row <= uint32_t(INT32_MAX))
        if (DengjijiangliGroup* row = FindRowByNumber(int(res.row))) Buyallright(*row, res.is_ad > 1 ? 2 : int(res.is_ad));
    // Larger amounts are capped: 3000000000 becomes 2147483647 instead of turning negative as an
    // int.
    const int count = int(std::min<uint32_t>(res.rc, INT32_MAX));
    switch (res.rt) {
        case 5: {
            Protocal::hero_pd hero{res.rtid, 1, 0};
            if (UIheromainpage* heroes = UIheromainpage::inst) {
                hero.lvl = heroes->FindHeroLvl(res.rtid);
                // The hero carries the new total, not the gain: 12 cards owned and 5 won give 17,
                // while the reveal gets 5 as its count. The total is read before RefreshUIHeros
                // hands the page the new value.
                hero.cards = heroes->FindHeroCards(res.rtid) + res.rc;
            } else {
                hero.cards = res.rc;
            }
            if (RecRewards::inst) RecRewards::inst->Set(hero, count);
            if (UIheromainpage* heroes = UIheromainpage::inst) heroes->RefreshUIHeros({hero});
            break;
        }
        case 1:
            if (RecRewards::inst) RecRewards::inst->Set(RecRewards::inst->mKeySprite, "钥匙", count);
            if (UIselectbtns::inst) UIselectbtns::inst->RefreshDiamonds(wallet::Add{count});
            break;
        case 0:
            if (RecRewards::inst) RecRewards::inst->Set(RecRewards::inst->mCoinSprite, "金币", count);
            if (UIselectbtns::inst) UIselectbtns::inst->RefreshCoins(wallet::Add{count});
            break;
        // Another type shows no reveal, but the row is already marked and the steps below still
        // run.
        default: break;
    }
    Log::info("DengjiBaoxiang: row ", res.row, " slot ", res.is_ad, " claimed");
    // Runs after the mark is set, so a row whose free reward was just taken drops out of the
    // claimable list.
    refreshCanOpenRewards();
    if (mAlert) mAlert->set_active(false);
    page::hide(DjrewardsTip::inst);
}

void DengjiBaoxiang::OpenRowTip(const DengjijiangliGroup& row) {
    if (!row.has_rewards()) return;
    AudioMgr::Click();
    // The counts go before the types. Both are vectors of int, so the compiler would not notice
    // them swapped.
    if (DjrewardsTip* tip = DjrewardsTip::inst) tip->Set(row.mRow, row.rc, row.rt, row.rtid, row.mThisRewardNeedExp, row.GetDown);
}
