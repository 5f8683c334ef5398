/*
 * Answers two interfaces of the lower layers by forwarding to the current channel, GameMain and
 * UILogin objects and to Servers, and installs both answers in their seams. The instance pointers
 * are looked up again on each call, so those objects may come and go after Connect. Where an
 * instance is needed and missing, the call does nothing or returns false or null.
 */
#include "core/app/CoreLinks.h"

#include <utility>

#include "core/app/GameMain.h"
#include "core/app/MainLink.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/platform/channel.h"
#include "core/protocol/ServerMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/object.h"

namespace CoreLinks {
namespace {

class BridgeLanguage final : public LocalLanguage::Sdk {
public:
    void ChangeLanguage(int index) override {
        if (channel::inst) channel::inst->changelanguage(index, [] {});
    }
    void RestoreLanguage(int number) override {
        if (channel::inst) channel::inst->Locallanguage(number);
    }
    uint32_t ChannelId() const override { return channel::channelId; }
};

class Main final : public MainLink {
public:
    void AddLogin(engine::GameObject& object) override { object.get_or_add_component<UILogin>(); }
    void LoginRequest() override {
        if (UILogin::inst) UILogin::inst->LoginRequest();
    }
    bool LoginComplete() const override { return UILogin::LoginCmpt; }
    // A reference to static data: it is valid without a login controller, and a caller that keeps
    // it sees later answers too.
    const Protocal::login::res& LoginAnswer() const override { return UILogin::loginRes; }
    void CleanLobby() override {
        if (GameMain::inst) GameMain::inst->CleanData();
    }
    void RestoreBattle(Protocal::battle_restore_req::res res) override {
        // The routine is started on the main object itself, and the answer is moved into it
        // because it outlives this call.
        if (GameMain::inst) GameMain::inst->start_routine(GameMain::inst->OnAutoRestoreReq(std::move(res)));
    }
    bool BattleLoading() const override { return GameMain::inst && GameMain::inst->battle_routine_running(); }

    void Status(std::string_view text) override {
        if (GameMain::inst) GameMain::inst->mStat_tip = std::string(text);
    }
    engine::GameObject* LoginBackground() const override { return GameMain::inst ? GameMain::inst->Login_bg : nullptr; }
    void SetLoggingOut(bool logging_out) override {
        if (UILogin::inst) UILogin::inst->logOut_ = logging_out;
    }
    void ClearLogin() override {
        if (GameMain::inst) GameMain::inst->ClearDataLogin();
    }
    // Goes straight to Servers, so unlike ReportAd it needs no main object and has no channel
    // check here.
    void AdWatched() override { Servers::SendMsg<ad_watched>(); }
    void ReportAd(const std::string& type, const std::string& rewards, const std::string& result) override {
        if (GameMain::inst) GameMain::inst->ReportAd(type, rewards, result);
    }
    void BundledAccount() override { GameMain::Bundled_account(); }
};

}  // namespace

void Connect() {
    // Neither holds state: one of each serves every world of the process.
    static BridgeLanguage bridge_language;
    // Static storage keeps both objects alive after Connect returns, and a repeated Connect passes
    // the same two again.
    static Main main_link;
    LocalLanguage::sdk.fill(bridge_language);
    MainLink::seam.fill(main_link);
}

}  // namespace CoreLinks
