// The bridge to the phone platform's SDK: one virtual hook per SDK operation, with defaults that let
// the game run without any SDK. Platform variants override the hooks (AdMgr, qweqwe).
//
// The bridge object is created in the first scene and kept across scene loads. Its creation starts the
// routine `begin`: it waits for the main scene, starts the SDK, logs in and keeps the platform user id.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routine.h"
#include "engine/seam.h"
#include "engine/single_instance.h"

class channel : public engine::SingleInstance<channel> {
public:
    // Filled from the config string "bgId|openQQtext|serversHost|adBtn|gift_code".
    class config {
    public:
        int bgId = 0;
        int openQQtext = 0;
        std::string serversHost;
        int adBtn = 0;
        int gift_code = 0;
    };

    // The role record of the SDK's role reports. The role id is the low 32 bits of the player id, read
    // as unsigned so that it never turns negative.
    struct roleinfo {
        uint32_t roleid = 0;
        std::string rolename;
        int rolelevel = 0;
        std::string serverid;
        std::string servername;
        int viplevel = 0;
        int coin = 0;
        int power = 0;
    };

    using AdCallBack = std::function<void()>;
    using paysucess = std::function<void()>;
    using payfaild = std::function<void()>;
    using changeLGcomplet = std::function<void()>;

    static std::string token;
    static uint32_t channelId;
    static std::string channelName;
    static std::string site;
    static uint32_t GameVersion;
    static uint32_t ServerVersion;
    static int gameEnvi;

    // What the bridge's flows show in the pages; app/ registers it at start-up (the tips box, the login
    // background and the intro comic).
    class Pages {
    public:
        // The loading line that closes itself (the wait for an ad), and its close.
        virtual void loading_tip(std::string_view text) = 0;
        virtual void close_tip() = 0;
        // The quit panel (after the account logout) and the exit panel (the SDK's exit).
        virtual void quit_tip() = 0;
        virtual void exit_tip() = 0;
        // The account logout begins: the login background (null without one) takes no taps any more and
        // the intro comic goes.
        virtual void account_exit(engine::GameObject* login_bg) = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    int language = 0;
    std::string mUid;
    std::string error;
    bool mbInitCmpt = false;
    uint32_t sid = 0;
    std::optional<std::string> ad_from;
    std::optional<std::string> ad_rewards;
    config cur_config;

    // SDK hooks, in slot order. The creation hook is awake().
    virtual void init() {}
    virtual void login() {}
    virtual void ClientLoginSucceed(std::string rid, int sid, std::string rolename) {
        (void)rid, (void)sid, (void)rolename;
    }
    virtual int getServerPort() { return 30004; }
    virtual std::string getServerHost() { return std::string(kGameHost); }
    virtual void pay(roleinfo info, std::string productid, std::string productname, std::string productdesc,
                     int amount, int rate, std::string orderid, std::string site, std::string cpsign,
                     std::string servername, std::string notifyUrl, std::string pname, paysucess p1, payfaild p2) {
        (void)info, (void)productid, (void)productname, (void)productdesc, (void)amount, (void)rate;
        (void)orderid, (void)site, (void)cpsign, (void)servername, (void)notifyUrl, (void)pname, (void)p1, (void)p2;
    }
    virtual void createrole_data(roleinfo info) { (void)info; }
    virtual void login_data(roleinfo info) { (void)info; }
    virtual void roleupgrade_data(roleinfo info) { (void)info; }
    virtual void finishiXSYD() {}
    virtual void buyreddragon_data(int count) { (void)count; }
    virtual void buypailgold_data(int count) { (void)count; }
    virtual void firstpay_data() {}
    virtual void firstpay_in_sixty_data() {}
    virtual void critLevel_data(int curCrit) { (void)curCrit; }
    virtual void login_two() {}
    virtual void login_seven() {}
    virtual void login_seven_eight() {}
    virtual void First_pay_money(int money) { (void)money; }
    virtual void lvl_four_six_eight(int lvl) { (void)lvl; }
    virtual void sixty_online() {}
    virtual void service() {}
    virtual void quenbay() {}
    virtual void gonggao() {}
    virtual void changelanguage(int index, changeLGcomplet clg);
    virtual std::string get_ad_id() { return "123456"; }
    virtual void ShowAdImplement(AdCallBack onGetReward, AdCallBack onClose, AdCallBack onSkip) {
        (void)onGetReward, (void)onClose, (void)onSkip;
    }
    virtual std::string get_product_amount(std::string pid) {
        (void)pid;
        return {};
    }
    virtual void exit_game() {}
    virtual bool needOpenQQ() { return true; }
    virtual std::string get_appStore_url() { return std::string(kAppStoreUrl); }
    virtual void showServiceNotice() {}

    // The platform user id; empty until the SDK login delivers it.
    const std::string& uid() const { return mUid; }
    void uid(std::string value) { mUid = std::move(value); }

    // The SDK's language number: 0 to 3 are kept; anything else becomes 2.
    int Locallanguage() const { return language; }
    void Locallanguage(int value);

    roleinfo getinfo() const;

    // The rewarded-ad entry point of every page.
    void ShowAd(AdCallBack onGetReward, std::string adfrom, std::string adrewards);
    void ShowAdDefault();

    // Parses the config string. A missing or non-integer field stops the parsing with a logged error;
    // the fields before it keep their new values. Returns whether every field was read.
    bool Config(std::string_view message);

    // The platform-account logout: back to the login background, then a new SDK login.
    void exitAccount();
    void use_game_exit();
    void bundled_account(bool isOnce);

    static constexpr std::string_view kGameHost = "127.0.0.1";
    static constexpr std::string_view kAppStoreUrl = "https://www.example.com/";
    static constexpr std::string_view kMainScene = "lanuch";
    static constexpr std::string_view kEmptyScene = "empty";

protected:
    // Creation: keep the bridge across scene loads and start `begin`. Variants call this first.
    void awake() override;

    engine::Routine begin();
    engine::Routine logout();

    // Loads a scene through the world's scene service and waits until it is done; without the service
    // or a scene of that name there is nothing to load. With once, the scene is loaded only when it is
    // neither active nor being loaded already (the splash asks for the main scene too), so that the main
    // scene and its main object exist once.
    engine::Routine load_scene(std::string name, bool once);

private:
    // Writes the main object's status line.
    static void status(std::string_view text);

    engine::RoutineHandle logout_routine_;
};
