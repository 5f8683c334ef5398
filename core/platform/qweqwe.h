// The test bridge: no SDK, a built-in config naming the test server, and an invented platform user id.
//
// Its payment takes no money. In a window it asks the person through the confirm-or-cancel prompt that the
// app registers at start-up; headless (no prompt registered) it ends as HeadlessPay says. Either way the
// answer comes in a later frame, as a platform's would: success calls the pay call's success callback,
// failure and cancel its failure callback.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/channel.h"

class qweqwe : public channel {
public:
    enum class PayOutcome { success, failure, cancel };
    // The product a prompt shows.
    struct PayRequest {
        std::string productname;
        std::string productdesc;
        int amount = 0;  // hundredths of the currency unit
    };
    // The window's prompt: shows the request and calls answer(true) on confirm, answer(false) on cancel.
    class PayPrompt {
    public:
        virtual ~PayPrompt() = default;
        virtual void Ask(const PayRequest& request, std::function<void(bool confirmed)> answer) = 0;
    };

    // How a headless payment ends (the client's --pay sets it).
    static PayOutcome HeadlessPay;
    // The prompt of a window run (not owned; null headless).
    static PayPrompt* Prompt;
    // "success", "failure" or "cancel".
    static std::optional<PayOutcome> ParsePayOutcome(std::string_view text);
    static const char* Name(PayOutcome outcome);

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
    void pay(roleinfo info, std::string productid, std::string productname, std::string productdesc, int amount,
             int rate, std::string orderid, std::string site, std::string cpsign, std::string servername,
             std::string notifyUrl, std::string pname, paysucess p1, payfaild p2) override;
    // An ad that is watched to its end a frame later ("test bridge: ad watched"), its reward granted.
    void ShowAdImplement(AdCallBack onGetReward, AdCallBack onClose, AdCallBack onSkip) override;

protected:
    void awake() override;
    // Delivers a headless payment's answer, one frame after the pay call.
    void update() override;

private:
    void end_payment(PayOutcome outcome);

    paysucess psuc_;
    payfaild pfail_;
    std::optional<PayOutcome> pending_;
    AdCallBack ad_reward_;
    AdCallBack ad_close_;
    // Counts pay calls, so that the answer of a replaced prompt changes nothing.
    uint64_t payments_ = 0;
};
