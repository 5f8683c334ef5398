/*
 * Plays the platform's part with local state that update() answers later. pay() leaves an outcome
 * in pending_, directly or through the prompt, and ShowAdImplement() leaves two callbacks;
 * update() takes them out and runs them. init() and login() finish within the call instead, so the
 * waits in channel::begin() and logout() find their condition already met.
 */
#include "core/platform/qweqwe.h"

#include "core/platform/SdkFields.h"
#include "engine/log.h"
#include "engine/platform.h"

std::string qweqwe::TestHost = "127.0.0.1";
std::optional<uint64_t> qweqwe::FixedUid;
qweqwe::PayOutcome qweqwe::HeadlessPay = qweqwe::PayOutcome::success;
qweqwe::PayPrompt* qweqwe::Prompt = nullptr;

std::optional<qweqwe::PayOutcome> qweqwe::ParsePayOutcome(std::string_view text) {
    // Compares with Name(), so the two stay inverse. The match is exact: "Success" gives nothing.
    // A new outcome has to be added to this list as well.
    for (PayOutcome o : {PayOutcome::success, PayOutcome::failure, PayOutcome::cancel})
        if (text == Name(o)) return o;
    return std::nullopt;
}

const char* qweqwe::Name(PayOutcome outcome) {
    switch (outcome) {
        case PayOutcome::success: return "success";
        case PayOutcome::failure: return "failure";
        case PayOutcome::cancel: return "cancel";
    }
    return "?";
}

// The host must not contain "|": "a|b" would give "2|1|a|b|1|0", and Config() would stop at "b",
// where it expects the integer adBtn.
std::string qweqwe::BuiltInConfig(const std::string& host) { return "2|1|" + host + "|1|0"; }

void qweqwe::awake() {
    channel::awake();
    // Runs after the base creation but before init(), which begin() calls in a later frame. With
    // adBtn 1 and channelId 1, channel::ShowAd() takes its shortcut and does not reach
    // ShowAdImplement().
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

void qweqwe::pay(roleinfo info, std::string productid, std::string productname, std::string productdesc, int amount,
                 int rate, std::string orderid, std::string site, std::string cpsign, std::string servername,
                 std::string notifyUrl, std::string pname, paysucess p1, payfaild p2) {
    (void)info, (void)rate, (void)site, (void)cpsign, (void)servername, (void)notifyUrl, (void)pname;
    engine::Log::info("test bridge: pay ", productid, " amount ", amount, " order ", orderid);
    // The bridge keeps the callbacks of the latest call only.
    psuc_ = std::move(p1);
    pfail_ = std::move(p2);
    // Drops an outcome not yet delivered, which belonged to the previous call and would otherwise
    // answer this one.
    pending_.reset();
    const uint64_t serial = ++payments_;
    if (!Prompt) {
        pending_ = HeadlessPay;
        return;
    }
    // Call 1 holds serial 1. If call 2 raises payments_ to 2 while that prompt is open, the answer
    // to prompt 1 fails the comparison and is ignored.
    Prompt->Ask({std::move(productname), std::move(productdesc), amount}, [this, serial](bool confirmed) {
        if (serial == payments_) pending_ = confirmed ? PayOutcome::success : PayOutcome::cancel;
    });
}

// The skip callback is dropped, since this ad always counts as watched. A second call before the
// next update() replaces the first pair, whose callbacks then never run.
void qweqwe::ShowAdImplement(AdCallBack onGetReward, AdCallBack onClose, AdCallBack) {
    ad_reward_ = std::move(onGetReward);
    ad_close_ = std::move(onClose);
}

void qweqwe::update() {
    if (ad_reward_ || ad_close_) {
        engine::Log::info("test bridge: ad watched");
        // Moved out and cleared before the calls, so a reward that requests another ad stores its
        // callbacks for the next frame. The explicit nullptr is needed because a moved-from
        // std::function has no guaranteed state.
        auto reward = std::move(ad_reward_);
        auto close = std::move(ad_close_);
        ad_reward_ = nullptr;
        ad_close_ = nullptr;
        if (reward) reward();
        if (close) close();
    }
    if (!pending_) return;
    const PayOutcome outcome = *pending_;
    // Cleared before the callbacks run; clearing it afterwards would wipe the outcome of a payment
    // started inside them.
    pending_.reset();
    end_payment(outcome);
}

void qweqwe::end_payment(PayOutcome outcome) {
    engine::Log::info("test bridge: payment ", Name(outcome));
    // Taken out first: a callback may start the next payment.
    auto suc = std::move(psuc_);
    auto fail = std::move(pfail_);
    psuc_ = nullptr;
    pfail_ = nullptr;
    // At most one of the two callbacks runs, and a cancel looks the same as a failure to the
    // caller. Empty callbacks are skipped, as calling one would throw.
    if (outcome == PayOutcome::success) {
        if (suc) suc();
    } else if (fail) {
        fail();
    }
}
