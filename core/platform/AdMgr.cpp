/*
 * Carries requests from the game to the platform SDK and the SDK's answers back. init() looks up
 * the activity and keeps a handle to it; later requests go through call_activity(), which logs and
 * returns false when that handle is empty. Answers enter by name through OnCallback(), which picks
 * the matching method. Payments and ads span both directions: pay() and ShowAdImplement() store
 * the caller's callbacks, and a later answer runs them. One set of each is kept, so a new request
 * replaces the callbacks of the one before.
 */
#include "core/platform/AdMgr.h"

#include <charconv>
#include <vector>

#include "core/platform/SdkFields.h"
#include "engine/log.h"
#include "engine/world.h"

using engine::Log;

AdMgr::PlayerClass AdMgr::player_class;

namespace {

// Calls a kept callback through a copy, so that it may replace itself.
void run(const std::function<void()>& cb) {
    // An unset callback is skipped, since calling an empty std::function throws.
    if (!cb) return;
    // For example, a failure callback that calls pay() again assigns pfail while it is still
    // running; the copy keeps its captured values alive until it returns.
    auto copy = cb;
    copy();
}

}  // namespace

void AdMgr::init() {
    // player_class is copied here, so setting it later has no effect until init() runs again.
    jc = player_class;
    if (!jc) {
        jc = [this]() -> Activity* {
            engine::GameObject* object = world().find(kActivityObject);
            return object ? object->get_component<Activity>() : nullptr;
        };
    }
    // The activity is looked up once. Later calls use this handle and do not ask jc again, so
    // init() has to come before the other requests.
    jo = jc();
    call_activity("SDKServiceInit");
}

void AdMgr::login() { call_activity("login"); }

void AdMgr::exit_game() { call_activity("exitgame"); }

void AdMgr::pay(roleinfo info, std::string productid, std::string productname, std::string productdesc, int amount,
                int rate, std::string orderid, std::string site, std::string cpsign, std::string servername,
                std::string notifyUrl, std::string pname, paysucess p1, payfaild p2) {
    std::vector<std::string> fields = sdk::role_fields(info);
    // Pads or cuts the role part to a fixed length, so that the fields after it keep their
    // positions whatever role_fields() returns.
    fields.resize(sdk::kPayRoleFields);
    // The order is a contract with the receiver, as the fields travel without names: role fields,
    // three product fields, amount, rate, then six more, which makes kPayRoleFields + 11 in all.
    // The strings were passed by value, so they can be moved from.
    for (auto* f : {&productid, &productname, &productdesc}) fields.push_back(std::move(*f));
    fields.push_back(std::to_string(amount));
    fields.push_back(std::to_string(rate));
    for (auto* f : {&orderid, &site, &cpsign, &servername, &notifyUrl, &pname}) fields.push_back(std::move(*f));
    // Stored before the activity is called, so that an answer arriving during the call finds the
    // callbacks of this payment.
    psuc = std::move(p1);
    pfail = std::move(p2);
    // Without an activity the payment cannot start: report it as failed.
    if (!call_activity("pay", sdk::join_fields(fields))) run(pfail);
}

// All three callbacks are replaced before the ad is requested, so a reward callback left unused by
// an earlier ad is dropped and cannot be run by this one.
void AdMgr::ShowAdImplement(AdCallBack reward, AdCallBack close, AdCallBack skip) {
    onGetReward = std::move(reward);
    onClose = std::move(close);
    onSkip = std::move(skip);
    call_activity("PlayerTP");
}

void AdMgr::createrole_data(roleinfo info) { call_activity("roleCreate", sdk::role_string(info)); }
void AdMgr::login_data(roleinfo info) { call_activity("roleLogin", sdk::role_string(info)); }
void AdMgr::roleupgrade_data(roleinfo info) { call_activity("roleUpgrade", sdk::role_string(info)); }
void AdMgr::showServiceNotice() { call_activity("showServiceNotice"); }
void AdMgr::LoaddingTP() { call_activity("LoaddingTP"); }
void AdMgr::relogin() { call_activity("relogin"); }

// True means only that the method was called on the activity; what came of it arrives separately
// through OnCallback(). The handle is read on each call, and pay() is the one caller that acts on
// false.
bool AdMgr::call_activity(std::string_view method) {
    Activity* activity = jo.get();
    if (!activity) {
        Log::error("AdMgr: no activity for ", method);
        return false;
    }
    activity->call(method);
    return true;
}

bool AdMgr::call_activity(std::string_view method, std::string_view arg) {
    Activity* activity = jo.get();
    if (!activity) {
        Log::error("AdMgr: no activity for ", method);
        return false;
    }
    activity->call(method, arg);
    return true;
}

void AdMgr::OnCallback(std::string_view name, std::string_view arg) {
    using WithArg = void (AdMgr::*)(std::string_view);
    using NoArg = void (AdMgr::*)();
    // Each row fills exactly one of the two pointers; the dispatch loop takes the no-argument one
    // when with_arg is null.
    struct Entry {
        std::string_view name;
        WithArg with_arg;
        NoArg no_arg;
    };
    static constexpr Entry kCallbacks[] = {
        {"OnServerInit", &AdMgr::OnServerInit, nullptr},
        {"OnServerName", &AdMgr::OnServerName, nullptr},
        {"OnInitCallback", nullptr, &AdMgr::OnInitCallback},
        {"OnLoginCallback", &AdMgr::OnLoginCallback, nullptr},
        {"OnLoginSetToken", &AdMgr::OnLoginSetToken, nullptr},
        {"OnGetSite", &AdMgr::OnGetSite, nullptr},
        {"OnRelogin", &AdMgr::OnRelogin, nullptr},
        {"Result_nt", nullptr, &AdMgr::Result_nt},
        {"OnAdComplete", nullptr, &AdMgr::OnAdComplete},
        {"OnAdSkip", nullptr, &AdMgr::OnAdSkip},
        {"OnAdError", nullptr, &AdMgr::OnAdError},
        {"PaySuc", &AdMgr::PaySuc, nullptr},
        {"PayFail", &AdMgr::PayFail, nullptr},
        {"OnExit", nullptr, &AdMgr::OnExit},
        {"OnPlatform", &AdMgr::OnPlatform, nullptr},
        {"LoadingLG_Allright", nullptr, &AdMgr::LoadingLG_Allright},
        {"LG_Allright", nullptr, &AdMgr::LG_Allright},
    };
    for (const auto& e : kCallbacks) {
        if (e.name != name) continue;
        if (e.with_arg)
            (this->*e.with_arg)(arg);
        else
            (this->*e.no_arg)();
        return;
    }
    // Handled apart from the table because its argument is a number, which fits neither pointer
    // type.
    if (name == "LoadingLG_fail") {
        int code = 0;
        const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), code);
        // The whole argument must be one int: "12" and "-3" pass, while "12x" stops before the
        // end, "+5" does not parse and a value too large for int sets ec. In those cases the
        // callback is dropped.
        if (arg.empty() || ec != std::errc() || ptr != arg.data() + arg.size()) {
            Log::error("LoadingLG_fail: not an error code: ", arg);
            return;
        }
        LoadingLG_fail(code);
        return;
    }
    Log::error("AdMgr: unknown callback ", name);
}

void AdMgr::OnServerInit(std::string_view config) { Config(config); }

// Replaces the default address, so getServerHost() returns kDefaultHost until this answer has
// come.
void AdMgr::OnServerName(std::string_view name) {
    host = std::string(name);
    Log::info("OnServerName ", host);
}

void AdMgr::OnInitCallback() {
    mbInitCmpt = true;
    Log::info("OnInitCallback");
}

void AdMgr::OnLoginCallback(std::string_view id) {
    Log::info("OnLoginCallback ", id);
    uid(std::string(id));
}

void AdMgr::OnLoginSetToken(std::string_view sdk_token) {
    token = std::string(sdk_token);
    // The token's value is kept out of the log.
    Log::info("OnLoginSetToken: token received");
}

void AdMgr::OnGetSite(std::string_view value) {
    site = std::string(value);
    Log::info("OnGetSite ", site);
}

void AdMgr::OnRelogin(std::string_view message) {
    Log::info("OnRelogin ", message);
    exitAccount();
}

void AdMgr::Result_nt() {
    Log::info("Result_nt");
    if (!onGetReward) return;
    // Cleared before the call: a second Result_nt grants nothing, and a reward that starts a new ad keeps
    // the new ad's callback.
    auto reward = std::move(onGetReward);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly for
    // the check above to work next time.
    onGetReward = nullptr;
    reward();
}

// Unlike the reward, the close and skip callbacks stay stored after they run, until the next
// ShowAdImplement() replaces them.
void AdMgr::OnAdComplete() {
    Log::info("OnAdComplete");
    run(onClose);
}

void AdMgr::OnAdSkip() {
    Log::info("OnAdSkip");
    run(onSkip);
}

void AdMgr::OnAdError() { Log::info("OnAdError"); }

// The result text goes only to the log; the payment callbacks take no arguments.
void AdMgr::PaySuc(std::string_view result) {
    Log::info("PaySuc ", result);
    run(psuc);
}

void AdMgr::PayFail(std::string_view result) {
    Log::info("PayFail ", result);
    run(pfail);
}

void AdMgr::OnExit() {
    Log::info("OnExit");
    use_game_exit();
}

// Any value other than "1" or "0" leaves needOpen, and so the answer of needOpenQQ(), as it was.
void AdMgr::OnPlatform(std::string_view value) {
    Log::info("OnPlatform ", value);
    if (value == "1")
        needOpen = true;
    else if (value == "0")
        needOpen = false;
}

void AdMgr::LoadingLG_Allright() { Log::info("LoadingLG_Allright"); }
void AdMgr::LG_Allright() { Log::info("LG_Allright"); }
void AdMgr::LoadingLG_fail(int code) { Log::info("LoadingLG_fail ", code); }
