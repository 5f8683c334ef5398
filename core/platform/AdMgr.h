// The Android bridge: forwards the SDK hooks to the current activity and takes the SDK's answers as
// callbacks by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/platform/Activity.h"
#include "core/platform/channel.h"

class AdMgr : public channel {
public:
    // The app's player class: it hands out the current activity.
    using PlayerClass = std::function<Activity*()>;
    // Where init() finds the activity. Unset, it is the Activity on the root object kActivityObject.
    static PlayerClass player_class;
    static constexpr std::string_view kActivityObject = "activity";
    static constexpr std::string_view kDefaultHost = "127.0.0.1";

    PlayerClass jc;
    engine::Handle<Activity> jo;
    std::string host = std::string(kDefaultHost);
    bool needOpen = true;
    AdCallBack onGetReward;
    AdCallBack onClose;
    AdCallBack onSkip;
    paysucess psuc;
    payfaild pfail;

    void init() override;
    void login() override;
    int getServerPort() override { return 30004; }
    std::string getServerHost() override { return host; }
    bool needOpenQQ() override { return needOpen; }
    void exit_game() override;
    void pay(roleinfo info, std::string productid, std::string productname, std::string productdesc, int amount,
             int rate, std::string orderid, std::string site, std::string cpsign, std::string servername,
             std::string notifyUrl, std::string pname, paysucess p1, payfaild p2) override;
    void ShowAdImplement(AdCallBack onGetReward, AdCallBack onClose, AdCallBack onSkip) override;
    void createrole_data(roleinfo info) override;
    void login_data(roleinfo info) override;
    void roleupgrade_data(roleinfo info) override;
    void showServiceNotice() override;
    void LoaddingTP();
    void relogin();

    // A callback from the SDK by name; arg is ignored by the callbacks that take none. Unknown names are
    // logged and dropped.
    void OnCallback(std::string_view name, std::string_view arg = {});

    void OnServerInit(std::string_view config);
    void OnServerName(std::string_view name);
    void OnInitCallback();
    void OnLoginCallback(std::string_view id);
    void OnLoginSetToken(std::string_view sdk_token);
    void OnGetSite(std::string_view value);
    void OnRelogin(std::string_view message);
    void Result_nt();
    void OnAdComplete();
    void OnAdSkip();
    void OnAdError();
    void PaySuc(std::string_view result);
    void PayFail(std::string_view result);
    void OnExit();
    void OnPlatform(std::string_view value);
    void LoadingLG_Allright();
    void LG_Allright();
    void LoadingLG_fail(int code);

private:
    // False (logged) when there is no activity to call.
    bool call_activity(std::string_view method);
    bool call_activity(std::string_view method, std::string_view arg);
};
