// The test bridge: no SDK, a built-in config naming the test server, and an invented platform user id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/channel.h"

class qweqwe : public channel {
public:
    // The test server's host; read when the bridge is created (the client's --host sets it).
    static std::string TestHost;
    // When set, login() uses this user id instead of a random one (the client's --uid sets it).
    static std::optional<uint64_t> FixedUid;

    static constexpr uint32_t kUidMin = 1;
    static constexpr uint32_t kUidMax = 999'999'999;

    // The built-in config string for a host: bgId 2, openQQtext 1, the host, adBtn 1, gift_code 0.
    static std::string BuiltInConfig(const std::string& host);

    void init() override;
    void login() override;
    std::string getServerHost() override { return TestHost; }
    int getServerPort() override { return 30004; }
    void login_data(roleinfo info) override;

protected:
    void awake() override;
};
