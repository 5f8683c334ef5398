/*
 * Carries out in the pages what the login controller asks for through UILogin::Pages. LoginPages
 * is a stateless adapter: its overrides forward to the helpers above it or straight to a page.
 * Pages are reached through their static instances and checked first, so a page that does not
 * exist is skipped and the rest still get their share. logged_in() does the bulk of the work,
 * passing one answer from page to page, and returns a value to the controller. Connect() has to
 * run before the controller can reach any of this.
 */
#include "app/LoginFanOut.h"

#include "app/OpenAppstoreTip.h"
#include "app/UIChangeName.h"
#include "battle/UIatking.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/single_instance.h"
#include "heroes/UIheromainpage.h"
#include "match/AlertFightType.h"
#include "match/BattleReview.h"
#include "match/Combatlog.h"
#include "match/Manhua.h"
#include "match/UIfightmainpage.h"
#include "match/XSYD.h"
#include "progression/AchievementPage.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/GrowthplanPage.h"
#include "progression/JueseInfromation.h"
#include "progression/LvlUp_tip.h"
#include "progression/QiandaoPage.h"
#include "progression/baoxiangpage.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/New_CumelativePay.h"
#include "shop/New_buy_active.h"
#include "shop/UIshopmainpage.h"
#include "shop/buy_active.h"
#include "social/ConversationPage.h"
#include "social/EmojiPage.h"
#include "social/GuildPage.h"
#include "social/HorseraceLamp.h"
#include "social/Notice.h"
#include "social/UIdashiMain.h"
#include "social/UIdashiShop.h"
#include "ui/common/BgItemMove.h"
#include "ui/common/SetPage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"

namespace LoginFanOut {
namespace {

// Every answer, first.
void answered(UILogin& login, engine::GameObject* login_bg) {
    // Runs for refusals as well as successes, so it only clears the screen and arms the login
    // background; nothing here depends on the answer's content.
    if (UIheromainpage::instance) page::hide(UIheromainpage::instance);
    if (AlertFightType* alerts = AlertFightType::inst) {
        // Only the first two alerts are hidden; the size check covers a shorter list, and
        // destroyed objects are passed over.
        for (size_t i = 0; i < 2 && i < alerts->Alerts.size(); ++i)
            if (engine::GameObject* o = alerts->Alerts[i]; o && o->alive()) o->set_active(false);
    }
    if (login_bg) {
        // The handler can outlive the login object, so it holds a Handle and does nothing once
        // that is gone. Assigning replaces the handler of an earlier answer, so repeated logins do
        // not add up to several calls per tap.
        TouchDownEL::get(login_bg)->onClick = [self = engine::Handle<UILogin>(&login)] {
            if (UILogin* l = self.get()) l->OnLoginBgClick();
        };
    }
}

void too_old() {
    // Closed first, since closing afterwards would take down the text raised below.
    TipsAlert::Close();
    if (channel::channelId == 2) {
        if (OpenAppstoreTip::inst) page::show(OpenAppstoreTip::inst);
    } else {
        TipsAlert::TipsText(LocalLanguage::L("当前版本过低，请及时更新"), false);
    }
}

// The successful answer, in its fixed order; returns the global crit.
int logged_in(UILogin& login, const Protocal::login::res& res) {
    // Stays 0 when there is no hero page to work it out.
    int crit = 0;
    if (UIheromainpage* heroes = UIheromainpage::instance) {
        crit = heroes->UpdateGlobalCrits(res);
        heroes->RefreshUIHerosLogin();
    }
    if (DengjiBaoxiang::inst) DengjiBaoxiang::inst->Login();
    // Fetched once and used until near the end of the function, so no call in between may destroy
    // the lobby page.
    UIfightmainpage* lobby = UIfightmainpage::inst;
    if (lobby) {
        lobby->OnExpUpdate(static_cast<int>(res.exp));
        lobby->refreshPveCount(static_cast<int>(res.pve_day_times), static_cast<int>(res.maxcount));
    }
    Playerdata::RefreshExp_max(static_cast<int>(res.exp_max));
    Playerdata::RefreshRound_max(static_cast<int>(res.pvp_rounds_max));
    if (lobby) {
        lobby->InitTbox(res);
        lobby->OnJifenUpdate(static_cast<int>(res.pve_points), false);
    }
    if (UIselectbtns* tabs = UIselectbtns::inst) {
        tabs->RefreshCoins(wallet::Set{res.coin});
        tabs->RefreshDiamonds(wallet::Set{res.diamond});
        tabs->RefreshName(res.nick);
    }
    if (JueseInfromation::inst) JueseInfromation::inst->SetInformationData(res);
    if (UIdashiMain::inst) UIdashiMain::inst->Init();
    // The comic and the tutorial can be gone by a later login, hence live() and running() in place
    // of a plain look at inst. The next line counts on running() being true only while XSYD::inst
    // is set.
    if (Manhua* comic = Manhua::live()) comic->Login(res);
    if (XSYD::running()) XSYD::inst->Start_XSYD(res);
    if (Combatlog::inst) Combatlog::inst->ReadPlayerPrefs();
    if (EmojiPage::inst) EmojiPage::inst->LoginSetFiveSlots(res);
    if (UIshopmainpage::inst) UIshopmainpage::inst->SetEmoji(res);
    if (buy_active::inst) buy_active::inst->Login(res);
    if (New_buy_active::inst) New_buy_active::inst->Login(res);
    // Reached once the pages above have returned, so the log tells how far a login got; "close
    // tipsAlert" below serves the same way.
    engine::Log::info("buy_active_cmpt");
    // A login answered while UIatking is showing, such as one in the middle of a battle, must not
    // bring the background up with it.
    if (!page::shown(UIatking::inst) && BgItemMove::inst) page::show(BgItemMove::inst);
    if (lobby) lobby->RefreshMiddleBgIcon();
    TipsAlert::RefreshMiddleBgIcon();
    // Closed before the remaining pages take their turn, so a tip that one of them raises stays
    // up.
    TipsAlert::Close();
    engine::Log::info("close tipsAlert");
    if (QiandaoPage::inst) QiandaoPage::inst->LoginRefreshGroup(res);
    // Delayed by kSignInDelay, by which time the sign-in page has this answer's data from the line
    // above. The lambda holds a plain reference, so login must still exist when it fires.
    login.invoke("RecQiandao", UILogin::kSignInDelay, [&login] { login.RecQiandao(); });
    if (HorseraceLamp::inst) HorseraceLamp::inst->Init();
    if (LvlUp_tip::inst) LvlUp_tip::inst->Login(res);
    if (ConversationPage::inst) ConversationPage::inst->LoginRegister();
    if (AchievementPage::inst) AchievementPage::inst->LoginRegist();
    if (UIselectbtns::inst) UIselectbtns::inst->OnLoginCmpt();
    if (SetPage::inst) SetPage::inst->SetTW_page(channel::channelId == 2);
    if (baoxiangpage::inst) baoxiangpage::inst->InitTbox_h();
    if (GrowthplanPage::inst) GrowthplanPage::inst->Login_Init();
    if (FirstPayPage::inst) FirstPayPage::inst->login_init();
    if (UIselectbtns::inst) UIselectbtns::inst->RefreshFightPageHero();
    if (UIdashiShop::inst) UIdashiShop::inst->updateCoin(res.dashicoin);
    if (CumelativePay::inst) CumelativePay::inst->Init();
    if (New_CumelativePay::inst) New_CumelativePay::inst->Init();
    if (AdTask::inst) AdTask::inst->Init();
    if (flower_page::inst) flower_page::inst->login();
    if (lobby) lobby->SetTimeInSeason(res.season_end_time);
    if (GuildPage::inst) GuildPage::inst->LoginInit();
    if (Notice::inst) Notice::inst->mLogin(res);
    return crit;
}

}  // namespace

// What the login controller does in the pages.
class LoginPages final : public UILogin::Pages {
public:
    // The qualified name is needed here, in too_old() and in logged_in(): inside the class the
    // bare name finds the member itself, which would call itself without end.
    void answered(UILogin& login, engine::GameObject* login_bg) override { LoginFanOut::answered(login, login_bg); }
    void too_old() override { LoginFanOut::too_old(); }
    void create_account() override {
        if (UIChangeName::inst) UIChangeName::inst->SetName();
    }
    void tips(std::string_view text) override { TipsAlert::TipsText(text, true); }
    void refused_notice(std::string_view title, std::string_view content) override {
        if (Notice::inst) Notice::inst->Login_faild(title, content);
    }
    int logged_in(UILogin& login, const Protocal::login::res& res) override { return LoginFanOut::logged_in(login, res); }
    void delete_history(engine::Prefs& prefs, const std::string& pid) override { Combatlog::DeleteAll(prefs, pid); }
    void delete_replays() override { BattleReview::DeleteAll(); }
    void sign_in() override {
        // Shown only if dayRec is not set, and never over a running tutorial, so a new player is
        // not interrupted by it.
        if (QiandaoPage::inst && !QiandaoPage::inst->dayRec && !XSYD::running()) page::show(QiandaoPage::inst);
    }
    void bg_tapped() override {
        // Once the comic is gone, a tap on the background does nothing here.
        if (Manhua* comic = Manhua::live()) comic->Play();
    }
    void restore_recording() override {
        // Create() comes before inst is read, so that an instance it makes is the one that starts
        // recording.
        BattleReview::Create();
        if (BattleReview::inst) BattleReview::inst->BeginRecord(0);
    }
};

void Connect() {
    // A function-local static is made on the first call and lasts until the program ends, so what
    // UILogin::pages keeps of it stays valid; a second call hands over the same object.
    static LoginPages pages;
    UILogin::pages.fill(pages);
}

}  // namespace LoginFanOut
