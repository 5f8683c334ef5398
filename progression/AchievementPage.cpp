/*
 * Shows one row per achievement kind, with its stage, progress and reward, and lets the player
 * claim finished stages. LoginRegist hooks up the two answer handlers, then Init builds the rows
 * and asks for progress. The answer is a list of packed words matched to rows by position;
 * RefreshData unpacks each one, lets the row redraw itself, then reorders the list and updates the
 * red point. A claim goes out from the row and comes back to OnClaim, which credits the reward and
 * asks for progress again, so stage changes reach the rows through that one path.
 */
#include "progression/AchievementPage.h"

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/dbconfig.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "heroes/UIheromainpage.h"
#include "progression/RecRewards.h"
#include "progression/SmallRedPoint.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

// Reward icons by reward type - 1: coins, keys, then hero cards.
progress::SpriteRef reward_icon(GameObject* any, int rt) {
    if (rt == 1) return progress::picture(any, kit::icon_path("coin"));
    if (rt == 2) return progress::picture(any, kit::icon_path("gem"));
    // Any type other than 1 and 2 ends up here, matching the last branch of OnClaim.
    return progress::picture(any, kit::icon_path("cards"));
}

}  // namespace

// ---- one row ----

void AchievementGroup::Build() {
    // Has to run before SetData and RefreshData, which use the widgets made here without checking
    // them.
    GameObject* root = game_object();
    kit::ListRow row = kit::list_row(root, "row", {960, AchievementPage::kRowHeight}, {}, "");
    mTitle = row.title;
    mDesc = row.detail;
    // The title keeps its stars at its right; the description takes the whole width.
    if (auto* r = mTitle->game_object()->get_component<engine::ui::RectTransform>()) {
        r->set_size_delta({420, 56});
        r->set_anchored_position({-220, 55});
    }
    if (auto* r = mDesc->game_object()->get_component<engine::ui::RectTransform>()) {
        r->set_size_delta({600, 48});
        r->set_anchored_position({-130, 5});
    }
    _startSprite = progress::picture(root, kit::icon_path("star"));
    mStarOff = progress::picture(root, kit::icon_path("star_off"));
    for (size_t i = 0; i < mStars.size(); ++i) {
        mStars[i] = widgets::image(row.root, "star" + std::to_string(i), {46, 46}, {30.0f + 50.0f * float(i), 55});
        mStars[i]->set_sprite(mStarOff);
    }
    mSlider = kit::progress_bar(row.root, "mSlider", {600, 40}, {-130, -55});
    mReward_rt = widgets::image(row.root, "mReward_rt", {70, 70}, {235, 40});
    mReward_rc = kit::label(row.root, "mReward_rc", "", {110, 50}, {235, -15}, kit::kSmallSize, false);
    mReward_rc->set_color(kit::palette::kInk);
    btn_Reward = kit::labelled_button(row.root, "btn_Reward", "领取", {170, 90}, {380, 10}, kit::Tone::Reward);
    btn_Reward.button->on_click().add_listener([this] { Claim(); });
    // Shares the claim button's place at {380, 10}; RefreshData shows one of the two and hides the
    // other.
    mAllrightImage = widgets::image(row.root, "mAllrightImage", {90, 90}, {380, 10})->game_object();
    mAllrightImage->get_component<engine::ui::Image>()->set_sprite(progress::picture(root, kit::icon_path("done")));
    mAllrightImage->set_active(false);
}

void AchievementGroup::SetData(const AchievementSD_Record& record) {
    // Keeps a pointer into the table instead of a copy, so the table's records must stay where
    // they are while the row lives.
    cur_td = &record;
    // SetLG gets the source text, while a plain label gets text that is already translated.
    if (ModifyLanguage* lg = ModifyLanguage::get(mTitle->game_object())) lg->SetLG(record.name);
    else mTitle->set_text(LocalLanguage::L(record.name));
    if (ModifyLanguage* lg = ModifyLanguage::get(mDesc->game_object())) lg->SetLG(record.desc);
    else mDesc->set_text(LocalLanguage::L(record.desc));
    mReward_rt->set_sprite(reward_icon(game_object(), record.rt));
    mReward_rc->set_text("X" + std::to_string(record.rc));
}

AchievementGroup::Refresh AchievementGroup::RefreshData(uint32_t s, uint32_t n) {
    Refresh out;
    if (!cur_td) return out;
    const int kind = cur_td->type;
    // The record of the stage shown: s + 1 while stages remain (the last of that order), else stage 3.
    const int order = s < 3 ? int(s) + 1 : 3;
    if (AchievementSD* table = AchievementSD::inst) {
        // With no record for this kind and order, the row keeps the one it had, and the count
        // below is taken from that.
        const AchievementSD_Record* shown = nullptr;
        for (const auto& r : table->records)
            if (r.type == kind && r.order == order) shown = &r;
        if (shown) SetData(*shown);
    }
    const uint32_t lit = std::min(s, 3u);
    for (size_t i = 0; i < mStars.size(); ++i) mStars[i]->set_sprite(i < lit ? _startSprite : mStarOff);
    const bool open = s < 3;
    btn_Reward.button->game_object()->set_active(open);
    mAllrightImage->set_active(!open);
    // Read after SetData, so the target belongs to the stage now shown and not to the one before
    // it.
    const int32_t c = cur_td->count;
    const bool done = AchievementPage::Complete(kind, n, c);
    mBtnStata = done ? 0 : 1;
    // Only the picture changes: an inert button still sends a claim when tapped, and an answer
    // with error 1 brings up the toast.
    btn_Reward.background->set_sprite(progress::picture(game_object(), kit::button_picture(done ? kit::Tone::Reward : kit::Tone::Inert)));
    // Kind 8 is met by a low number, so a ratio would mislead: the bar is either empty or full.
    // Once all three stages are claimed the text becomes a fixed "1 / 1" and the row asks to move
    // last.
    if (kind == 8) {
        mSlider.set_fraction(done ? 1 : 0);
        mSlider.text->set_text(std::to_string(n) + " / " + std::to_string(c));
        if (done && open) out = {true, -1};
        if (!open) {
            mSlider.set_fraction(1);
            mSlider.text->set_text("1 / 1");
            out.move = 1;
        }
        return out;
    }
    // The test avoids dividing by zero; a target of 0 or less shows a full bar.
    mSlider.set_fraction(c > 0 ? float(n) / float(c) : 1.0f);
    mSlider.text->set_text(std::to_string(n) + "/" + std::to_string(c));
    if (!done) return out;
    if (open) return {true, -1};
    // All stages are claimed here, so the target stands in for the real progress: 150 against 100
    // reads "100/100".
    mSlider.set_fraction(1);
    mSlider.text->set_text(std::to_string(c) + "/" + std::to_string(c));
    out.move = 1;
    return out;
}

void AchievementGroup::Claim() const {
    if (!cur_td) return;
    receve_achievement_rewards req;
    // The request counts from 0 while the table counts from 1: type 2, order 3 is sent as 1 and 2.
    // The max keeps a 0 in the table from wrapping to a huge unsigned value.
    req.typeIndex = uint32_t(std::max(cur_td->type - 1, 0));
    req.stage = uint32_t(std::max(cur_td->order - 1, 0));
    Servers::SendMsg(req);
}

// ---- the page ----

uint32_t AchievementPage::ClaimedStages(uint32_t word) {
    // Bits 29 to 31 flag the claimed stages, and counting stops at the first clear bit: 0x60000000
    // gives 2, but 0xA0000000 gives 1 because bit 30 is clear. Testing s < 3 first also keeps the
    // shift below 32.
    uint32_t s = 0;
    while (s < 3 && ((word >> (29 + s)) & 1u) != 0) ++s;
    return s;
}

bool AchievementPage::Complete(int kind, uint32_t n, int32_t c) {
    // For kind 8 a smaller n is better and 0 does not count: with c = 10, 7 passes while 0 and 11
    // fail. Widening both sides to 64 bits avoids a mixed signed and unsigned comparison.
    if (kind == 8) return n > 0 && int64_t(n) <= int64_t(c);
    return int64_t(n) >= int64_t(c);
}

void AchievementPage::awake() {
    engine::SingleInstance<AchievementPage>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 30);
    mPanel = kit::panel(root, "panel", "成就", {1020, 1560}, {0, -20}, {.close_hides = false});
    btn_Close = mPanel.close;
    btn_Close->on_click().add_listener([this] { page::hide(this); });
    mList = progress::scroll_list(mPanel.content, "mContant", {980, 1380}, {0, -10});
}

void AchievementPage::on_enable() { GameMain::mSecPage = true; }
void AchievementPage::on_disable() { GameMain::mSecPage = false; }

void AchievementPage::update() {
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}

void AchievementPage::LoginRegist() {
    // Both handlers are registered before Init sends its request, so the answer finds them in
    // place. Init also needs the list that awake builds.
    NetSession::On<get_achievement_datas::res>([](NetSession*, const get_achievement_datas::res& res) {
        if (inst) inst->RefreshData(res.rewards_datas);
    });
    NetSession::On<receve_achievement_rewards::res>([](NetSession*, const receve_achievement_rewards::res& res) {
        if (inst) inst->OnClaim(res);
    });
    Init();
}

void AchievementPage::Init() {
    // Clearing out the old rows first lets Init run again without doubling the list. The two
    // vectors are parallel: index i is the same row in both.
    for (GameObject* o : mAllRewards) world().destroy(o);
    mAllRewards.clear();
    mAllRedata.clear();
    if (AchievementSD* table = AchievementSD::inst)
        for (int id = 1; id <= int(table->records.size()); ++id) {
            const AchievementSD_Record* r = table->find(id);
            // Taking just the first stage gives one row per kind; later stages replace the record
            // inside that row. The order of ids here fixes which progress word each row receives.
            if (!r || r->order != 1) continue;
            GameObject* row = widgets::rect(mList.content, "group" + std::to_string(id), {960, kRowHeight});
            auto* group = row->add_component<AchievementGroup>();
            group->Build();
            group->SetData(*r);
            mAllRewards.push_back(row);
            mAllRedata.push_back(group);
        }
    progress::stack_rows(mList, kRowHeight, kRowGap);
    Servers::SendMsg<get_achievement_datas>();
}

void AchievementPage::RefreshData(const std::vector<uint32_t>& words) {
    redPointCounts = 0;
    // A short answer leaves the rows past its words as they are.
    for (size_t i = 0; i < mAllRedata.size() && i < words.size(); ++i) {
        const uint32_t w = words[i];
        // The low 29 bits are the progress and the top three the claimed stages: 0x20000005 means
        // one stage claimed and a progress of 5.
        const auto r = mAllRedata[i]->RefreshData(ClaimedStages(w), w & 0x1FFFFFFFu);
        if (r.claimable) ++redPointCounts;
        // Only the sibling order changes; the vectors keep theirs, so the next answer still
        // matches by index. Claimable rows go to the front one after another, so if rows 2 and 5
        // qualify, 5 ends up above 2.
        if (r.move < 0) mAllRewards[i]->set_as_first_sibling();
        if (r.move > 0) mAllRewards[i]->set_as_last_sibling();
    }
    if (words.size() < mAllRedata.size())
        Log::error("AchievementPage: ", words.size(), " progress words for ", mAllRedata.size(), " rows");
    // Has to follow the moves above, so that the rows are laid out in their new order.
    progress::stack_rows(mList, kRowHeight, kRowGap);
    if (SmallRedPoint* points = SmallRedPoint::inst) points->SetRP(5, true, redPointCounts);
}

void AchievementPage::OnClaim(const receve_achievement_rewards::res& res) {
    if (res.error == 1) progress::toast("条件未达成");
    // Errors other than 1 end here without a message, and nothing is credited.
    if (res.error != 0) return;
    // The popup is optional: without it the reward is still credited, just not shown.
    RecRewards* popup = RecRewards::inst;
    if (res.rt == 1) {
        if (popup) popup->Set(popup->mCoinSprite, LocalLanguage::L("金币"), int(res.rc));
        progress::add_coins(res.rc);
    } else if (res.rt == 2) {
        if (popup) popup->Set(popup->mKeySprite, "钥匙", int(res.rc));
        progress::add_keys(res.rc);
    } else {
        // The owned cards plus the gained ones, shown and merged.
        const Protocal::hero_pd hero = progress::owned_plus(res.sid, res.rc);
        if (popup) popup->Set(hero, int(res.rc));
        progress::merge_hero(hero);
        // The hero page is refreshed after the merge, so that it draws the new card count.
        if (UIheromainpage* heroes = UIheromainpage::instance; heroes && heroes->mView) heroes->mView->RefreshTwoGroupHeros();
    }
    // The row is not advanced here; the fresh progress words bring its next stage or its done
    // mark.
    Servers::SendMsg<get_achievement_datas>();
}
