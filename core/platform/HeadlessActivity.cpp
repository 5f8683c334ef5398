/*
 * Answers SDK calls by method name and keeps a record of both directions. A call is stored in
 * calls, handle() picks the replies, send() adds each to sent and pending_, and deliver() hands
 * the pending ones to AdMgr::OnCallback.
 */
#include "core/platform/HeadlessActivity.h"

#include "core/platform/AdMgr.h"
#include "core/platform/SdkFields.h"
#include "engine/log.h"

using engine::Log;

HeadlessActivity* HeadlessActivity::Install(engine::World& world) {
    engine::GameObject* object = world.create(std::string(AdMgr::kActivityObject));
    world.keep_across_loads(object);
    return object->add_component<HeadlessActivity>();
}

void HeadlessActivity::call(std::string_view method) {
    Log::info("activity: ", method);
    // nullopt marks a call without an argument, which stays distinct from a call with an empty
    // one.
    calls.push_back({std::string(method), std::nullopt, {}});
    handle(calls.back());
}

void HeadlessActivity::call(std::string_view method, std::string_view arg) {
    calls.push_back({std::string(method), std::string(arg), {}});
    handle(calls.back());
}

// c refers to the last element of calls. That holds while handle() runs because send() only
// queues: no bridge code runs here that could add a call and move the vector's elements.
void HeadlessActivity::handle(Call& c) {
    const std::string& m = c.method;
    if (m == "SDKServiceInit") {
        send("OnServerInit", config_string);
        send("OnServerName", host);
        send("OnInitCallback");
    } else if (m == "login") {
        send("OnLoginCallback", user_id);
        send("OnLoginSetToken", login_token);
    } else if (m == "PlayerTP") {
        send("Result_nt");
        send("OnAdComplete");
    } else if (m == "pay") {
        // Without an argument the split gives one empty field, so the count check below fails and
        // the order is answered with PayFail.
        c.fields = sdk::split_fields(c.arg.value_or(""));
        if (c.fields.size() != sdk::kPayFields) {
            Log::error("activity: pay: ", c.fields.size(), " fields, expected ", sdk::kPayFields);
            send("PayFail", "bad order");
            return;
        }
        // The count check makes these indices valid: with 7 role fields, the order part starts at
        // 7, the amount is field 10 and the order id field 12 of 0 to 17.
        Log::info("activity: pay ", c.fields[sdk::kPayRoleFields], " amount ", c.fields[sdk::kPayRoleFields + 3],
                  " order ", c.fields[sdk::kPayRoleFields + 5]);
        send("PaySuc", "success");
    } else if (m == "roleCreate" || m == "roleLogin" || m == "roleUpgrade") {
        // Role reports get no callback, so a wrong field count shows only in the log; the decoded
        // fields stay in calls either way.
        c.fields = sdk::split_fields(c.arg.value_or(""));
        if (c.fields.size() != sdk::kRoleFields) {
            Log::error("activity: ", m, ": ", c.fields.size(), " fields, expected ", sdk::kRoleFields);
            return;
        }
        Log::info("activity: ", m, " role ", c.fields[0], " name ", c.fields[1], " level ", c.fields[2]);
    } else if (m == "exitgame") {
        send("OnExit");
    } else if (m == "showServiceNotice" || m == "LoaddingTP" || m == "relogin") {
        // nothing to show headless
    } else {
        Log::error("activity: unknown method ", m);
    }
}

void HeadlessActivity::send(std::string_view name, std::string_view arg) {
    sent.push_back({std::string(name), std::string(arg)});
    pending_.push_back(sent.back());
}

void HeadlessActivity::deliver() {
    // What these callbacks cause to be sent waits for the next round.
    std::vector<Callback> now;
    // Swapping also keeps the loop valid, since a callback that triggers send() would otherwise
    // grow the vector being walked.
    now.swap(pending_);
    for (const auto& cb : now) {
        // Looked up for each callback, so one that replaces or removes the bridge affects the
        // next. Without an AdMgr the callback is logged and dropped, not queued again.
        auto* bridge = dynamic_cast<AdMgr*>(channel::inst);
        if (!bridge) {
            Log::error("activity: no bridge for ", cb.name);
            continue;
        }
        bridge->OnCallback(cb.name, cb.arg);
    }
}
