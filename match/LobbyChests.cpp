// The lobby's chest answers: the unlock timer started (125), a chest opened from any source (127) and
// the extra co-op try after an ad (164), with the reveal at once or after the delay of its source.
#include <string>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/TboxSD.h"
#include "core/platform/channel.h"
#include "core/protocol/RankMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "match/UIfightmainpage.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/RecRewards.h"
#include "progression/baoxiangpage.h"
#include "progression/flower_page.h"
#include "match/BuyAlert1.h"
#include "social/UIdashiMain.h"
#include "social/UIdashiShop.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

namespace {

// A plain cast could turn a large count negative: 3000000000 becomes 2147483647 here.
int clamp_int(uint32_t v) { return int(std::min<uint32_t>(v, INT32_MAX)); }

}  // namespace

// The index comes from a server answer, so it may lie past the end, or name an empty entry or an
// object already destroyed. Each gives null, and callers must test for it.
BaoxiangSlot* UIfightmainpage::Slot(size_t i) const {
    if (i >= mTboxs.size() || !mTboxs[i] || !mTboxs[i]->alive()) return nullptr;
    return mTboxs[i]->get_component<BaoxiangSlot>();
}

// An unlisted code gives an empty string, for which OnTboxOpen shows no message. The numbers are
// not those of OnTboxUnlock: 4 is a chest still locked here, but missing static data there.
std::string UIfightmainpage::OpenErrorText(uint32_t error) {
    switch (error) {
        case 1: return LocalLanguage::L("玩家没有登录");
        case 2: return LocalLanguage::L("找不到玩家数据");
        case 3: return LocalLanguage::L("当前位置没有宝箱");
        case 4: return LocalLanguage::L("宝箱未解锁");
        case 5: return LocalLanguage::L("找不到宝箱的静态数据");
        case 6: return LocalLanguage::L("钻石不够");
        case 7: return LocalLanguage::L("您现在的种子不足") + "，" + LocalLanguage::L("协同模式可以获得种子哦");
        case 8: return LocalLanguage::L("叶子不够");
        case 9: return LocalLanguage::L("条件未达成");
        default: return {};
    }
}

// Failures go to the log alone, with no message to the player, and every non-zero code returns
// before a slot is touched.
void UIfightmainpage::OnTboxUnlock(const Protocal::tbox_unlock_res& res) {
    switch (res.error) {
        case 0: break;
        case 1: Log::info("玩家没有登录"); return;
        case 2: Log::info("找不到玩家数据"); return;
        case 3: Log::info("当前位置没有宝箱"); return;
        case 4: Log::info("找不到宝箱的静态数据"); return;
        case 5: Log::info("5这种宝箱没有解锁功能"); return;
        default: return;
    }
    BaoxiangSlot* slot = Slot(res.boxidx);
    if (!slot) {
        Log::error("chest unlock answer for slot ", res.boxidx, ", which the lobby has not");
        return;
    }
    if (baoxiangpage* page = baoxiangpage::inst) page->StartOnclick(res.opent, int(slot->sid));
    slot->StartTimeCutdown(res.opent);
}

// Runs the reveal that OnTboxOpen put off, using the answer kept in tres. The source is
// overwritten with 4 first, so the alert sees 4 in place of the 5 or 6 that arrived.
void UIfightmainpage::InvokeOpenTbox() {
    if (!tres) return;
    tres->from = 4;
    if (BaoxiangAlert* alert = BaoxiangAlert::inst) alert->OnOpenResult(*tres, false);
}

// Works in three steps: an error ends it, then the slot and the balances are brought up to date,
// then the source in `from` decides how the rewards are revealed.
void UIfightmainpage::OnTboxOpen(const Protocal::tbox_open_new_req::res& res) {
    if (res.error != 0) {
        const std::string text = OpenErrorText(res.error);
        if (!text.empty()) MessageAlert::Show(text);
        return;
    }
    // Only source 1 empties a lobby slot, and boxes 6 and 7 are left out even though they can
    // carry that source.
    if (res.from == 1 && res.boxidx != 6 && res.boxidx != 7) {
        if (BaoxiangSlot* slot = Slot(res.boxidx)) {
            slot->ReceviedRewards();
            slot->BreakOntime();
        }
        if (baoxiangpage* page = baoxiangpage::inst) page->BreakOntime();
    }
    // What curCount holds depends on the source: it goes to OnJifenUpdate for 2, to the diamond
    // display for 3 and to the shop's updateCoin for 6.
    if (res.from == 2) OnJifenUpdate(clamp_int(res.curCount), false);
    UIselectbtns* bar = UIselectbtns::inst;
    if (bar) bar->RefreshCoins(wallet::Set{res.rewards.curCoins});
    if (res.from == 3 && bar) bar->RefreshDiamonds(wallet::Set{res.curCount});

    // With Jump set on the flower page the reveal happens at once instead of after its delay.
    const bool skip = flower_page::inst && flower_page::inst->Jump;
    auto reveal_later = [this, skip](const Protocal::tbox_open_new_req::res& kept, double delay) {
        // The delayed call captures only `this`, so the answer has to be copied into the object to
        // be there when the call runs.
        tres = kept;
        if (skip) InvokeOpenTbox();
        else invoke("InvokeOpenTbox", delay, [this] { InvokeOpenTbox(); });
    };
    switch (res.from) {
        case 5:
            reveal_later(res, kWheelRevealDelay);
            return;
        case 6: {
            if (UIdashiShop* shop = UIdashiShop::inst) shop->updateCoin(res.curCount);
            page::hide(BuyAlert1::inst);
            RecRewards* popup = RecRewards::inst;
            // Source 6 splits by box: 20 shows coins in the popup, 23 to 26 show the first hero of
            // the rewards, and 21 and 22 hide the lobby pages and reveal later.
            if (res.boxidx == 20) {
                if (popup) popup->Set(popup->mDashi, "", clamp_int(res.rewards.coins));
            } else if (res.boxidx >= 23 && res.boxidx <= 26) {
                if (res.rewards.heros.empty()) Log::error("master item ", res.boxidx, " gave no hero");
                else if (popup) popup->Set(res.rewards.heros[0]);
            } else if (res.boxidx == 21 || res.boxidx == 22) {
                page::hide(UIdashiMain::inst);
                page::hide(this);
                page::hide(UIselectbtns::inst);
                reveal_later(res, kMasterRevealDelay);
            }
            return;
        }
        // Takes every source other than 5 and 6, so 1 to 3 also end in the alert, after their own
        // updates above.
        default:
            if (BaoxiangAlert* alert = BaoxiangAlert::inst) alert->OnOpenResult(res, false);
            if (res.boxidx == 7 && channel::inst) channel::inst->buyreddragon_data(1);
            if (bar) bar->RefreshCoins(wallet::Set{res.rewards.curCoins});
            // The diamond balance is taken from the rewards only when the chest gave some.
            if (res.rewards.diamond != 0 && bar) bar->RefreshDiamonds(wallet::Set{res.rewards.curDiamond});
            return;
    }
}

void UIfightmainpage::OnAdPveTry(const Protocal::ad_dec_pve_res& res) {
    // curtime doubles as a status: two reserved values mean a refusal and have to be ruled out
    // before it is used as a count.
    if (res.curtime == Protocal::ad_dec_pve_res::tries_full) {
        MessageAlert::Show(LocalLanguage::L("当前次数已满"));
        return;
    }
    if (res.curtime == Protocal::ad_dec_pve_res::extra_used) {
        MessageAlert::Show(LocalLanguage::L("增加次数已用尽"));
        return;
    }
    if (RecRewards* popup = RecRewards::inst) popup->get_pveCount(1);
    refreshPveCount(clamp_int(res.curtime), clamp_int(res.maxcount));
    if (GameMain* game = GameMain::inst) game->ReportAd("协同", "增加次数", "成功");
    Servers::SendMsg<ps_get_list_req>();
}
