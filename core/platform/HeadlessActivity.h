// A stand-in activity that runs the SDK headless: it records every call and answers as a working SDK
// would. Its callbacks go to the live bridge on the main thread, in the frame after the call (the
// activity delivers what is pending in its update), never inside the call that caused them.
//
//   SDKServiceInit   OnServerInit(config_string), OnServerName(host), OnInitCallback
//   login            OnLoginCallback(user_id), OnLoginSetToken(login_token)
//   PlayerTP (ad)    Result_nt (the reward at once), OnAdComplete
//   pay              PaySuc (PayFail for an order without its 18 fields)
//   exitgame         OnExit: the headless SDK has no exit dialog, so the game shows its own
//   role reports     decoded and logged
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Activity.h"
#include "engine/world.h"

class HeadlessActivity : public Activity {
public:
    struct Call {
        std::string method;
        std::optional<std::string> arg;
        std::vector<std::string> fields;  // the decoded fields of a role report or a payment
    };
    struct Callback {
        std::string name;
        std::string arg;
    };

    // Adds the activity on a root object named AdMgr::kActivityObject, kept across scene loads.
    static HeadlessActivity* Install(engine::World& world);

    std::string config_string = "2|1|127.0.0.1|0|0";
    std::string host = "127.0.0.1";
    std::string user_id = "10001";
    std::string login_token = "headless-token";

    std::vector<Call> calls;
    // Callbacks sent so far, in order (delivered or pending).
    std::vector<Callback> sent;

    void call(std::string_view method) override;
    void call(std::string_view method, std::string_view arg) override;

    // Queues a callback for the bridge; it arrives in the next frame.
    void send(std::string_view name, std::string_view arg = {});
    size_t pending() const { return pending_.size(); }
    // Delivers what is pending now (update() does it every frame).
    void deliver();

protected:
    void update() override { deliver(); }

private:
    void handle(Call& c);

    std::vector<Callback> pending_;
};
