#include "core/platform/qweqwe.h"

#include "core/platform/SdkFields.h"
#include "engine/log.h"
#include "engine/platform.h"

std::string qweqwe::TestHost = "127.0.0.1";
std::optional<uint64_t> qweqwe::FixedUid;

std::string qweqwe::BuiltInConfig(const std::string& host) { return "2|1|" + host + "|1|0"; }

void qweqwe::awake() {
    channel::awake();
    Config(BuiltInConfig(TestHost));
}

void qweqwe::init() {
    channel::init();
    mbInitCmpt = true;
    channelId = 1;
}

void qweqwe::login() {
    channel::login();
    if (FixedUid) {
        uid(std::to_string(*FixedUid));
        return;
    }
    // A new platform user on every start.
    const int id = world().service<engine::Platform>().random().range(static_cast<int>(kUidMin),
                                                                      static_cast<int>(kUidMax) + 1);
    uid(std::to_string(id));
}

void qweqwe::login_data(roleinfo info) { engine::Log::info("_______", sdk::role_string(info)); }
