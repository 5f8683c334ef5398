// What the pages do at a battle's end: the result 50 to the settlement page of its mode and, when live, to
// the history, the replay store, the profile, the lobby and the trophy road; the chest won (63) to the
// settlement and the lobby's chest slots, the co-op tries of the day (165) to the lobby. The board reports
// them (scenesManager::outcome).
#include "match/BattleEnd.h"

#include <exception>
#include <functional>
#include <string>

#include "battle/UIatking.h"
#include "core/app/UILogin.h"
#include "core/data/EconomyTables.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "match/BattleReview.h"
#include "match/Combatlog.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "match/XSYD.h"
#include "progression/BaoxiangSlot.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/JueseInfromation.h"
#include "social/EmojiPage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/UIselectbtns.h"

using engine::GameObject;
using engine::Log;

namespace {

// One step of a live result: a failure is logged and the next steps still run.
void Guarded(const char* step, const std::function<void()>& fn) {
    // Both handlers are needed: a thrown value that is not a std::exception would pass the first
    // one and leave Result before the settlement page is shown.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::exception("battle result, ", step, ": ", e.what());
    } catch (...) {
        Log::exception("battle result, ", step, ": unknown failure");
    }
}

}  // namespace

void BattleEnd::Result(scenesManager& board, const Protocal::battle_result_nt& res, NetSession* ns) {
    // A null session marks a replay: it still gets the settlement pages, but the history, the
    // profile, the lobby and the stored battle state stay as they are.
    const bool live = ns != nullptr;
    const uint32_t type = res.sd.type;
    auto looking = [](bool replayed) {
        if (UIVictory* victory = UIVictory::inst) victory->Looking_LG = replayed;
        if (UIjiesuanxietong* coop = UIjiesuanxietong::inst) coop->Looking_LG = replayed;
    };
    // Set for both kinds first; a live result clears it again below, before the settlement pages
    // get their data.
    looking(true);
    if (UIatking* hud = UIatking::inst) hud->Result_nt();

    if (live) {
        looking(false);
        // A type 2 battle gets neither a saved replay nor a history entry; its record keeps the
        // working name until the next BeginRecord deletes it.
        if (type != 2) {
            // Filled by the replay step and read by the history step, so the two must keep this
            // order. It stays empty when there is no recorder or the save fails, and the history
            // entry is then made without a replay name.
            std::string reviewName;
            Guarded("replay", [&] {
                if (BattleReview* review = BattleReview::inst)
                    reviewName = review->SaveRecord(UILogin::loginRes.pid, res.sd.fight_times_all);
            });
            Guarded("history", [&] {
                if (Combatlog* log = Combatlog::inst) log->SetData(res, reviewName);
                else Log::error("battle result: no battle history page; the battle is not recorded");
            });
        }
        Guarded("profile", [&] {
            if (JueseInfromation* page = JueseInfromation::inst) page->RefreshData(res);
        });
        Guarded("lobby background", [&] {
            if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->RefreshMiddleBgIcon();
        });
        Guarded("tips background", [&] { TipsAlert::RefreshMiddleBgIcon(); });
        Guarded("trophy road", [&] {
            if (DengjiBaoxiang* road = DengjiBaoxiang::inst) road->refreshCanOpenRewards();
        });
        Guarded("fight button", [&] {
            if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->Pvp_Pve_btn_return();
        });
        Guarded("battle state", [&] {
            // 1 means that no battle runs; the entry wrote 2 to 5 when this battle started. Left
            // as it was, the stored state would still tell of a running battle.
            engine::Prefs& prefs = board.world().prefs();
            prefs.set_int(UILogin::kFighting, 1);
            prefs.save();
        });
        Guarded("tutorial", [&] {
            if (XSYD::running()) XSYD::inst->Result_nt();
        });
        Log::info("res.sd.type  ", type);
    }
    // Outside the live block, so a replayed type 0 battle reaches it too while the tutorial runs.
    if (XSYD::running() && type == 0) XSYD::inst->StopSix();

    switch (type) {
        // Types 0 and 2 share one settlement page. In each case the page gets its data before it
        // is shown.
        case 0:
        case 2:
            if (UIVictory* victory = UIVictory::inst) victory->SetData(res);
            if (UIjiesuan* page = UIjiesuan::inst) page->SetData(res, !live);
            if (live) {
                // The cap keeps a large unsigned value from turning negative in the cast:
                // 3000000000 becomes 2147483647.
                if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->OnExpUpdate(int(std::min<uint32_t>(res.sd.cur_exp, INT32_MAX)));
                if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshCoins(wallet::Set{res.sd.cur_coin});
            }
            page::show(UIjiesuan::inst);
            break;
        case 3:
            if (UIjiesuandashi* page = UIjiesuandashi::inst) page->SetData(res, !live);
            if (UIdashiVictory* victory = UIdashiVictory::inst) victory->SetData(res);
            page::show(UIjiesuandashi::inst);
            break;
        case 1:
            // The co-op page takes the session itself, null for a replay, where the other pages
            // take a flag.
            if (UIjiesuanxietong* page = UIjiesuanxietong::inst) page->SetData(res, ns);
            page::show(UIjiesuanxietong::inst);
            break;
        // An unknown type shows no page, but the steps before and after the switch still run.
        default:
            break;
    }
    if (EmojiPage* emoji = EmojiPage::inst) emoji->result_nt();
}

void BattleEnd::ChestGranted(const Protocal::fight_result_save::res& res) {
    if (UIVictory* victory = UIVictory::inst) victory->GetBox(res);
    UIfightmainpage* lobby = UIfightmainpage::inst;
    if (!lobby) return;
    const int sid = int(std::min<uint32_t>(res.sid, INT32_MAX));
    for (GameObject* slotObj : lobby->mTboxs) {
        BaoxiangSlot* slot = slotObj ? slotObj->get_component<BaoxiangSlot>() : nullptr;
        // num counts from 1 and slot_index from 0, so num 3 matches slot_index 2. A num of 0 has
        // to be skipped before the cast, which would make 4294967295 of -1.
        if (!slot || slot->num - 1 < 0 || uint32_t(slot->num - 1) != res.slot_index) continue;
        // Without a chest table the slot gets a null row, but still the chest's id and its own
        // index.
        slot->GetTbox(TboxSD::inst ? TboxSD::inst->find(sid) : nullptr, sid, slot->num - 1);
    }
}

void BattleEnd::PveDayTimes(const Protocal::fight_result_save::res_pve_day_times_chg& res) {
    // Without a lobby page the counts are dropped; nothing here keeps them for later.
    if (UIfightmainpage* lobby = UIfightmainpage::inst)
        lobby->refreshPveCount(int(std::min<uint32_t>(res.times, INT32_MAX)), int(std::min<uint32_t>(res.maxtimes, INT32_MAX)));
}

void BattleEnd::OwnMerge() {
    // inst is used unchecked, so running() has to be asked first.
    if (XSYD::running()) XSYD::inst->compose = false;
}
