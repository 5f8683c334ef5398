/*
 * Builds the trophy road's row popup once, then refills it for whichever row is opened. Set stores
 * the row number, the trophies needed and the received flags, draws the two slots and opens the
 * popup; OnGet and OnDouble later act on that stored state, so Set has to come first. A claim
 * leaves as one message, at once for the free reward and after an ad for the second. The stored
 * flags stay as they are until the next Set.
 */
#include "progression/DjrewardsTip.h"

#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/data/Ctt.h"
#include "core/data/HeroSD.h"
#include "core/platform/channel.h"
#include "core/protocol/ProgressionMsg.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UISlotQuality.h"
#include "progression/DengjiBaoxiang.h"
#include "ui/common/AdButtonReports.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Widgets.h"

namespace {

int at(const std::vector<int>& v, size_t i, int missing) { return i < v.size() ? v[i] : missing; }

// The slot number doubles as the message's ad flag: 0 for the free reward, 1 for the ad one. A
// negative row is sent as 0, since the cast would turn -1 into 4294967295.
void send_claim(int row, int slot) {
    pvp_lvl_reward_req req;
    req.row = uint32_t(std::max(row, 0));
    req.is_ad = uint32_t(slot);
    Servers::SendMsg(req);
}

void grey_button(const kit::LabelButton& b, const std::shared_ptr<engine::ui::Material>& material) {
    if (!b.button) return;
    for (engine::ui::Image* image : b.button->game_object()->get_components_in_children<engine::ui::Image>(true))
        image->set_material(material);
}

}  // namespace

void DjrewardsTip::awake() {
    engine::SingleInstance<DjrewardsTip>::awake();
    engine::GameObject* root = game_object();
    mPopup = kit::make_popup(root, 40, [this] { page::hide(this); });
    mPanel = kit::panel(root, "panel", "奖杯之路奖励", {820, 860}, {}, {.close_hides = false});
    mPanel.close->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    for (size_t i = 0; i < mSlots.size(); ++i) {
        mSlots[i] = progress::item_slot(mPanel.content, i == 0 ? "free" : "second", {-180.0f + 360.0f * float(i), 110});
        mSlots[i].count->set_color(kit::palette::kInk);
        mSlots[i].show(true);
    }
    mGetBtn = kit::labelled_button(mPanel.content, "mGetBtn", "领取", {320, 110}, {-180, -240}, kit::Tone::Action, "gift");
    mDoubleGetBtn = kit::labelled_button(mPanel.content, "mDoubleGetBtn", "双倍领取", {320, 110}, {180, -240},
                                         kit::Tone::Reward, "ad");
    engine::GameObject* dbl = mDoubleGetBtn.button->game_object();
    // The ad mark is the button's icon; the VIP mark a label above it.
    mAdMark = mDoubleGetBtn.icon ? mDoubleGetBtn.icon->game_object() : nullptr;
    engine::ui::Text* vip = kit::label(dbl, "mVipMark", "VIP", {120, 36}, {0, 74}, kit::kSmallSize, false);
    vip->set_color(kit::palette::kSoil);
    mVipMark = vip->game_object();
    dbl->add_component<pvplvlrewarddoublebtn>();
    mGetBtn.button->on_click().add_listener([this] { OnGet(); });
    mDoubleGetBtn.button->on_click().add_listener([this] { OnDouble(); });
}

void DjrewardsTip::start() {
    const int economy = Ctt::data_version();
    // Economies other than 1 and 2 leave both marks as awake built them.
    if (economy == 1 || economy == 2) {
        if (mAdMark) mAdMark->set_active(economy == 1);
        if (mVipMark) mVipMark->set_active(economy == 2);
    }
}

void DjrewardsTip::Set(int row, const std::vector<int>& count, const std::vector<int>& type,
                       const std::vector<int>& herosid, int needExp, std::array<bool, 2> received) {
    tRow = row;
    rewardsNeedExp = needExp;
    open = received;
    for (size_t i = 0; i < mSlots.size(); ++i) {
        const progress::ItemSlot& slot = mSlots[i];
        const int t = at(type, i, -1);
        const int n = at(count, i, 0);
        if (t == 5) {
            // A negative or absent id becomes 0. If no hero is found, the slot falls back to
            // quality 1 and level 1.
            const uint32_t sid = uint32_t(std::max(at(herosid, i, 0), 0));
            const HeroSD::Record* hero = HeroSD::inst ? HeroSD::inst->find(int(sid)) : nullptr;
            if (UISlotQuality* q = UISlotQuality::inst)
                if (auto frame = q->SetQualitySlot(hero ? hero->quality : 1)) slot.frame->set_sprite(frame);
            slot.hero_card({sid, uint32_t(std::max(hero ? hero->olevel : 1, 1)), 1}, n);
            slot.hero->Types = UIHeroSlot::kPreview;
        } else if (t == 0 || t == 1) {
            slot.resource(t == 0 ? progress::coin_sprite() : progress::key_sprite(),
                          t == 0 ? "金币" : Ctt::data_version() == 2 ? "钻石" : "钥匙", n);
            slot.hero->Types = UIHeroSlot::kRewardStays;
        }
    }
    // The popup is reused from row to row, so null is passed for an unclaimed reward to take off
    // the grey a former row may have left.
    grey_button(mGetBtn, open[0] ? mBlackWhite : nullptr);
    grey_button(mDoubleGetBtn, open[1] ? mBlackWhite : nullptr);
    const DengjiBaoxiang* road = DengjiBaoxiang::inst;
    kit::open_popup(mPopup, road ? road->game_object() : nullptr);
}

void DjrewardsTip::OnGet() {
    if (open[0]) {
        progress::toast("奖励已领取!");
        return;
    }
    AudioMgr::Click();
    send_claim(tRow, 0);
}

// Trophies are checked before the received flag. With 300 needed, 299 ends in the trophies toast
// even for a received reward, while 300 goes on. Without a channel the tap does nothing beyond the
// click sound.
void DjrewardsTip::OnDouble() {
    AudioMgr::Click();
    if (Playerdata::Exp < rewardsNeedExp) {
        progress::toast("奖杯数不足，对战模式可以提升奖杯!");
    } else if (open[1]) {
        progress::toast("奖励已领取!");
    } else if (channel* bridge = channel::inst) {
        // The row is copied because Set may show another row before the ad ends; the claim then
        // still names the row the ad was started for.
        const int row = tRow;
        bridge->ShowAd([row] { send_claim(row, 1); }, "", "");
    }
}
