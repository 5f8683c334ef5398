#include "match/UIfightmainpage.h"

#include <ctime>

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/app/PageListen.h"
#include "core/app/TimeCallback.h"
#include "core/data/TboxSD.h"
#include "core/net/NetSession.h"
#include "progression/SmallRedPoint.h"
#include "core/data/AccountLvl.h"
#include "core/app/Servers.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/RankMsg.h"
#include "engine/log.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "match/AlertFightType.h"
#include "progression/AchievementPage.h"
#include "progression/BaoxiangSlot.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/GrowthplanPage.h"
#include "progression/TaskPage.h"
#include "progression/baoxiangpage.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/New_CumelativePay.h"
#include "shop/New_buy_active.h"
#include "shop/buy_active.h"
#include "social/ConversationPage.h"
#include "social/UIdashiMain.h"
#include "social/ActivityTabPage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::Log;

namespace {

std::vector<UIfightmainpage::SpriteRef> stand_in_sprites(engine::Resources& resources, const std::string& folder,
                                                         int count) {
    std::vector<UIfightmainpage::SpriteRef> out;
    for (int i = 1; i <= count; ++i) {
        const std::string path = folder + std::to_string(i);
        auto sprite = resources.load<engine::Sprite>(path);
        if (!sprite) sprite = std::make_shared<const engine::Sprite>(engine::Sprite{std::to_string(i), path, {64, 64}, {}});
        out.push_back(std::move(sprite));
    }
    return out;
}

void show_dialog(size_t i) {
    if (AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(i) : nullptr) page::show(dialog);
}

}  // namespace

void UIfightmainpage::awake() {
    engine::SingleInstance<UIfightmainpage>::awake();
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, 10);
    fightBtn = widgets::button(root, "fightBtn", "对战", {420, 160}, {-230, -500});
    xietongBtn = widgets::button(root, "xietongBtn", "协同", {420, 160}, {230, -500});
    widgets::rect(fightBtn->game_object(), "icon", {100, 100}, {-150, 0})->add_component<engine::ui::Image>();
    dashiBtn = widgets::button(root, "dashiBtn", "大师赛", {300, 110}, {0, -680});
    mMiddleIcon = widgets::button(root, "mMiddleIcon", "", {300, 300}, {0, 250});
    mMiddleSmallIconBg = widgets::image(mMiddleIcon->game_object(), "mMiddleSmallIconBg", {280, 280});
    mMiddleSmallIconBg->set_raycast_target(false);
    mDuanweiImage = widgets::image(root, "mDuanweiImage", {120, 120}, {-420, 800});
    mZhongzibaoxiang = widgets::button(root, "mZhongzibaoxiang", "", {160, 160}, {400, 450});
    mPve_gift = widgets::button(root, "mPve_gift", "", {120, 120}, {430, -330});
    mTask = widgets::button(root, "mTask", "任务", {140, 120}, {-440, 600});
    mAchevement = widgets::button(root, "mAchevement", "成就", {140, 120}, {-440, 460});
    mConversationBtn = widgets::button(root, "mConversationBtn", "", {700, 70}, {0, -850});
    mNewLeichong_btn = widgets::button(root, "mNewLeichong_Obj", "", {110, 110}, {440, 700});
    mNewLeigou_btn = widgets::button(root, "mNewLeigou_btn", "", {110, 110}, {440, 580});
    leijiPay_btn = widgets::button(root, "leijiPay_btn", "", {110, 110}, {300, 700});
    btn_buy_active = widgets::button(root, "btn_buy_active", "", {110, 110}, {300, 580});
    mFirstPayPage_btn = widgets::button(root, "mFirstPayPage_btn", "", {110, 110}, {160, 700});
    mGrowplan_btn = widgets::button(root, "mGrowplan_btn", "", {110, 110}, {160, 580});
    turntable_btn = widgets::button(root, "turntable_btn", "", {110, 110}, {20, 700});
    ad_btn = widgets::button(root, "ad_btn", "", {110, 110}, {20, 580});
    for (engine::GameObject** tip : {&mAlertTip1, &mAlertTip2}) {
        *tip = widgets::rect(root, tip == &mAlertTip1 ? "mAlertTip1" : "mAlertTip2", {260, 90}, {0, 60});
        widgets::rect(*tip, "c0", {1, 1});
        widgets::image(*tip, "icon", {60, 60}, {-90, 0});
        widgets::rect(*tip, "c2", {1, 1});
        widgets::text(*tip, "count", "", {120, 60}, {60, 0});
        (*tip)->set_active(false);
    }
    for (size_t i = 0; i < Protocal::enter_war_max_num; ++i) {
        engine::GameObject* card = widgets::rect(root, "slot" + std::to_string(i), {160, 200}, {-360.0f + 180.0f * float(i), -150});
        card->add_component<UIHeroSlot>();
        slots.push_back(card);
    }
    auto& resources = world().service<engine::Resources>();
    mMiddelIconBg = stand_in_sprites(resources, "ui/middlebg/", kMiddleBgLevels + 1);
    mLevelIcons = stand_in_sprites(resources, "ui/lvlicon/", 21);
    for (auto [sprite, path] : {std::pair{&mLG_pvp_icon, "ui/lobby/pvp_lg"}, std::pair{&mReturn_pvp_icon, "ui/lobby/pvp"},
                                std::pair{&mCoin, "ui/rewards/coin"}, std::pair{&mKey, "ui/rewards/key"},
                                std::pair{&mCards, "ui/rewards/cards"}}) {
        *sprite = resources.load<engine::Sprite>(path);
        if (!*sprite) *sprite = std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {64, 64}, {}});
    }
    Pvp_Pve_btn_return();  // the versus icon until a replay's result shows the other one
    NetSession::On<Protocal::tbox_unlock_res>([](NetSession*, const Protocal::tbox_unlock_res& res) {
        if (UIfightmainpage* lobby = inst) lobby->OnTboxUnlock(res);
    });
    NetSession::On<Protocal::tbox_open_new_req::res>([](NetSession*, const Protocal::tbox_open_new_req::res& res) {
        if (UIfightmainpage* lobby = inst) lobby->OnTboxOpen(res);
    });
    NetSession::On<Protocal::ad_dec_pve_res>([](NetSession*, const Protocal::ad_dec_pve_res& res) {
        if (UIfightmainpage* lobby = inst) lobby->OnAdPveTry(res);
    });
}

void UIfightmainpage::start() {
    auto wire = [](engine::ui::Button* b, std::function<void()> action) {
        if (b) b->on_click().add_listener(std::move(action));
    };
    auto click = [] { AudioMgr::Click(); };
    auto shows = [click](engine::Component* page) {
        return [click, handle = engine::Handle<engine::Component>(page)] {
            page::show(handle.get());
            click();
        };
    };
    wire(fightBtn, [click] {
        show_dialog(0);
        click();
    });
    wire(xietongBtn, [click] {
        show_dialog(1);
        click();
    });
    wire(dashiBtn, [click] {
        page::show(UIdashiMain::inst);
        click();
    });
    wire(mPve_gift, [click] {
        click();
        Log::info("UIfightmainpage: the co-op daily page is not built");
    });
    wire(mConversationBtn, [click] {
        click();
        page::show(ConversationPage::inst);
    });
    wire(mTask, [click] {
        click();
        tasklist_req req;
        req.version = TaskPage::inst ? TaskPage::inst->version : 0;
        Servers::SendMsg(req);
        page::show(TaskPage::inst);
        page::hide(AchievementPage::inst);
    });
    wire(mAchevement, [click] {
        click();
        Servers::SendMsg<get_achievement_datas>();
        page::show(AchievementPage::inst);
        page::hide(TaskPage::inst);
    });
    wire(mZhongzibaoxiang, [] {
        if (baoxiangpage::inst) baoxiangpage::inst->InitPage(5, 0, 5, false);
    });
    wire(mMiddleIcon, [] {
        DengjiBaoxiang* road = DengjiBaoxiang::inst;
        if (!road || !road->isOk) return;
        page::show(road);
        page::hide(UIselectbtns::inst);
        page::hide(UIfightmainpage::inst);
    });
    wire(mNewLeichong_btn, shows(New_CumelativePay::inst));
    wire(mNewLeigou_btn, shows(New_buy_active::inst));
    wire(leijiPay_btn, shows(CumelativePay::inst));
    wire(btn_buy_active, shows(buy_active::inst));
    wire(mFirstPayPage_btn, shows(FirstPayPage::inst));
    wire(mGrowplan_btn, shows(GrowthplanPage::inst));
    wire(turntable_btn, shows(flower_page::inst));
    wire(ad_btn, shows(AdTask::inst));
    // The ticker runs for the life of the page.
    invoke_repeating("RefreshDownTips", 0, kTickerSeconds, [this] { RefreshDownTips(); });
}

void UIfightmainpage::on_enable() {
    page::hide(UIspecialMainpage::inst);
}

void UIfightmainpage::on_disable() {
    FlyCoinKey::CleanAll();
    for (const char* name : kCountdowns) cancel_invoke(name);
}

void UIfightmainpage::OnExpUpdate(int CurExp) {
    const AccountLvl::Record* record = AccountLvl::GetRecordByExp(CurExp);
    mCurrentLvl = record->lvl;
    const int need = AccountLvl::GetNeedExpByLvl(record->lvl + 1);
    if (record->lvl >= 1 && static_cast<size_t>(record->lvl) <= mLevelIcons.size() && mDuanweiImage)
        mDuanweiImage->set_sprite(mLevelIcons[static_cast<size_t>(record->lvl - 1)]);
    Playerdata::Exp = CurExp;
    mExpValue = std::to_string(CurExp) + " / " + std::to_string(need);
    mExpSlider = need != 0 ? static_cast<float>(CurExp) / static_cast<float>(need) : 0.0f;
    Playerdata::RefreshExp_max(CurExp);
}

void UIfightmainpage::refreshPveCount(int curcount, int maxcount) {
    mPveCountText = std::to_string(maxcount - curcount) + "/" + std::to_string(maxcount);
}

void UIfightmainpage::InitTbox(const Protocal::login::res& answer) {
    if (answer.tboxs.size() > mTboxs.size())
        Log::error("login answer: ", answer.tboxs.size(), " chests for ", mTboxs.size(), " slots; the others are left out");
    for (size_t i = 0; i < answer.tboxs.size() && i < mTboxs.size(); ++i) {
        const Protocal::tbox& box = answer.tboxs[i];
        if (box.sid == 0) continue;
        if (BaoxiangSlot* slot = Slot(i)) {
            const int sid = int(std::min<uint32_t>(box.sid, INT32_MAX));
            slot->Init(TboxSD::inst ? TboxSD::inst->find(sid) : nullptr, box.opentime, sid);
        }
    }
}

void UIfightmainpage::OnJifenUpdate(int currentJifen, bool isAdd) {
    mCurrentpve_jifen = isAdd ? mCurrentpve_jifen + currentJifen : currentJifen;
    mPve_jifenText = std::to_string(mCurrentpve_jifen) + "/" + std::to_string(kJifenFull);
    mPve_jifenSlider = static_cast<float>(mCurrentpve_jifen) / static_cast<float>(kJifenFull);
    mRedPoint2 = mCurrentpve_jifen >= kJifenFull;
    if (SmallRedPoint* points = SmallRedPoint::inst) points->SetRP(2, mRedPoint2, 1);
}

size_t UIfightmainpage::MiddleBgIndex(int level, size_t count) {
    if (count == 0) return 0;
    if (level < 1) return 0;
    if (level > kMiddleBgLevels) return count - 1;
    return std::min(static_cast<size_t>(level - 1), count - 1);
}

void UIfightmainpage::RefreshMiddleBgIcon() {
    const int level = AccountLvl::GetRecordByExp(Playerdata::Exp)->lvl;
    if (mMiddleSmallIconBg && !mMiddelIconBg.empty())
        mMiddleSmallIconBg->set_sprite(mMiddelIconBg[MiddleBgIndex(level, mMiddelIconBg.size())]);
}

void UIfightmainpage::SetTimeInSeason(uint64_t sEndtime) {
    const std::time_t t = static_cast<std::time_t>(sEndtime);
    std::tm local{};
    localtime_r(&t, &local);
    mSeasonText = "赛季结束：" + std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
                  std::to_string(local.tm_mday);
}

void UIfightmainpage::Pvp_Pve_btn_return() {
    engine::GameObject* b = fightBtn ? fightBtn->game_object() : nullptr;
    if (b && b->child_count() > 1)
        if (auto* image = b->child(1)->get_component<engine::ui::Image>()) image->set_sprite(mReturn_pvp_icon);
}

void UIfightmainpage::PVPshow_lookLG_btn() {
    engine::GameObject* b = fightBtn ? fightBtn->game_object() : nullptr;
    if (b && b->child_count() > 1)
        if (auto* image = b->child(1)->get_component<engine::ui::Image>()) image->set_sprite(mLG_pvp_icon);
}

UIfightmainpage::SpriteRef UIfightmainpage::RewardIcon(int type) const {
    switch (type) {
        case 0: return mCoin;
        case 1: return mKey;
        case 5: return mCards;
        default: return nullptr;
    }
}

void UIfightmainpage::setAlerttip() {
    DengjiBaoxiang* road = DengjiBaoxiang::inst;
    if (!road || !mAlertTip1 || !mAlertTip2) return;
    auto set_icon = [this](engine::GameObject* tip, int type) {
        if (tip->child_count() < 2) return;
        if (SpriteRef icon = RewardIcon(type))
            if (auto* image = tip->child(1)->get_component<engine::ui::Image>()) image->set_sprite(icon);
    };
    if (!road->mCanOpenRewards.empty()) {
        mAlertTip2->set_active(false);
        mAlertTip1->set_active(true);
        set_icon(mAlertTip1, road->mCanOpenRewards.front().type);
        if (mAlertTip1->child_count() > 3)
            if (auto* text = mAlertTip1->child(3)->get_component<engine::ui::Text>())
                text->set_text(std::to_string(road->mCanOpenRewards.size()));
        engine::Handle<engine::GameObject> tip(mAlertTip1);
        TimeCallback::TimeCB(mAlertTip1, kTip1Seconds, [tip] {
            if (engine::GameObject* t = tip.get()) t->set_active(false);
        });
        return;
    }
    if (road->ReIndex >= 0 && static_cast<size_t>(road->ReIndex) < road->mAllRewards.size()) {
        mAlertTip1->set_active(false);
        mAlertTip2->set_active(true);
        set_icon(mAlertTip2, road->mAllRewards[static_cast<size_t>(road->ReIndex)].type);
        engine::Handle<engine::GameObject> tip(mAlertTip2);
        TimeCallback::TimeCB(mAlertTip2, kTip2Seconds, [tip] {
            if (engine::GameObject* t = tip.get()) t->set_active(false);
        });
    }
}

void UIfightmainpage::OnCurrentTeamHeros(const std::vector<Protocal::hero_pd>& tHerodatas) {
    for (size_t i = 0; i < slots.size() && i < tHerodatas.size(); ++i)
        if (slots[i])
            if (auto* card = slots[i]->get_component<UIHeroSlot>()) card->SetData(std::optional<Protocal::hero_pd>(tHerodatas[i]));
}
