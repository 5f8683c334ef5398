/*
 * Runs the SDK start-up, login and account logout as routines that poll what the hooks fill in:
 * mbInitCmpt for the start, the user id for a login. It also parses the config string, builds the
 * role record and routes rewarded ads to the variant's hook. The main object and the pages may be
 * absent, so they are fetched through their seams at each use and their steps are skipped when
 * there is none.
 */
#include "core/platform/channel.h"

#include <charconv>
#include <vector>

#include "core/app/MainLink.h"
#include "core/app/Playerdata.h"
#include "core/data/AccountLvl.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/world.h"

using engine::Log;

std::string channel::token = "none";
uint32_t channel::channelId = 1;
std::string channel::channelName = "tavrine";
std::string channel::site;
uint32_t channel::GameVersion = 24;
uint32_t channel::ServerVersion = 36;
int channel::gameEnvi = 0;
engine::Seam<channel::Pages> channel::pages("platform bridge pages (channel::Pages)");

namespace {

// The whole text as a decimal int, or nothing.
std::optional<int> parse_int(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring ptr to reach the end rejects trailing text: "12" gives 12, while "12a", " 5" and a
    // number too large for int give nothing.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Keeps empty parts, so positions never shift: "2||h" gives "2", "" and "h". The views point into
// text and must not outlive it.
std::vector<std::string_view> split_bar(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        const size_t bar = text.find('|');
        out.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) return out;
        text.remove_prefix(bar + 1);
    }
}

}  // namespace

void channel::awake() {
    engine::SingleInstance<channel>::awake();
    // The app keeps running in the background: nothing in the bridge stops on a pause.
    world().keep_across_loads(game_object());
    // begin() waits a frame before anything else, so the rest of a variant's awake() finishes
    // before init() runs.
    start_routine(begin());
}

void channel::status(std::string_view text) {
    if (MainLink* main = MainLink::seam.get()) main->Status(text);
}

// name is taken by value because the routine lives on across frames, after the caller's argument
// may be gone. A failed load is only logged; the awaiting routine carries on as after a successful
// one.
engine::Routine channel::load_scene(std::string name, bool once) {
    engine::Scenes* scenes = world().find_service<engine::Scenes>();
    if (!scenes || !scenes->has_scene(name)) co_return;
    if (once) {
        while (scenes->loading()) co_await engine::next_frame();
        // Tested only after the running load has ended, since that load may be the one bringing in
        // this scene.
        if (scenes->active_scene() == name) co_return;
    }
    const auto load = scenes->load_scene_async(name);
    while (!load->is_done()) co_await engine::next_frame();
    if (load->failed()) Log::error("scene ", name, " did not load");
}

engine::Routine channel::begin() {
    co_await engine::next_frame();
    co_await load_scene(std::string(kMainScene), true);

    init();
    // A hook may finish at once or frames later. There is no time limit: if the flag is never set,
    // the routine stays here and login() is not called.
    while (!mbInitCmpt) {
        status("init... ...");
        co_await engine::next_frame();
    }
    status("init_cmpt... ...");
    login();
    Log::info("while_out_uid== ", uid());
    // An empty id means the login is still open, so a variant must deliver a non-empty one to end
    // the wait.
    while (uid().empty()) {
        status("login... ...");
        Log::info("while_in_uid== ", uid());
        co_await engine::next_frame();
    }
    Log::info("while_cmpt");
    status("login_cmpt... ...");
    co_await engine::next_frame();
    status("");
    Log::info("login uid : ", uid());
}

void channel::changelanguage(int index, changeLGcomplet clg) {
    (void)clg;
    Log::info("ChangeLangeuage... index:", index);
    Locallanguage(index);
}

// Numbers 0 to 3 are stored silently; 4 or -1, for example, stores 2 and logs it.
void channel::Locallanguage(int value) {
    if (value >= 0 && value < 4) {
        language = value;
        return;
    }
    language = 2;
    Log::info("LocalLanguage==: ", language);
}

// Without a main object the record keeps its defaults. An experience value with no level record
// reports level 0.
channel::roleinfo channel::getinfo() const {
    roleinfo info;
    const MainLink* main = MainLink::seam.get();
    if (!main) return info;
    const Protocal::login::res& res = main->LoginAnswer();
    // Drops the high half of the player id: 4294967301, which is 2^32 + 5, becomes 5. Ids that
    // differ only in the high half give the same role id.
    info.roleid = static_cast<uint32_t>(res.pid & 0xFFFFFFFFu);
    info.rolename = res.nick;
    const AccountLvl::Record* level = AccountLvl::GetRecordByExp(Playerdata::Exp);
    info.rolelevel = level ? level->lvl : 0;
    info.serverid = std::to_string(sid);
    info.servername = "1";
    info.viplevel = static_cast<int>(res.is_vip);
    info.coin = Playerdata::Coins;
    info.power = 0;
    return info;
}

void channel::ShowAd(AdCallBack onGetReward, std::string adfrom, std::string adrewards) {
    // Shortcut without an ad: the reward is granted inside this call and no tip opens. ad_from and
    // ad_rewards keep the values of the last ad that went through the hook.
    if (channelId == 1 && cur_config.adBtn == 1) {
        if (onGetReward) onGetReward();
        if (MainLink* main = MainLink::seam.get()) main->AdWatched();
        return;
    }
    // Stored before the hook runs because ShowAdDefault() reports these two when the ad fails.
    ad_from = std::move(adfrom);
    ad_rewards = std::move(adrewards);
    if (Pages* p = pages.get()) p->loading_tip(LocalLanguage::L("广告加载中"));
    const auto close_tip = [] {
        if (Pages* p = pages.get()) p->close_tip();
    };
    // The reward callback is captured by copy, as the hook may call it long after ShowAd() has
    // returned. The tip is closed by the close and skip callbacks, not by the reward, so a variant
    // has to call one of those as well.
    ShowAdImplement(
        [onGetReward] {
            if (onGetReward) onGetReward();
            if (MainLink* main = MainLink::seam.get()) main->AdWatched();
        },
        close_tip, close_tip);
}

void channel::ShowAdDefault() {
    if (MainLink* main = MainLink::seam.get()) main->ReportAd(ad_from.value_or(""), ad_rewards.value_or(""), "失败");
    Log::info("look ad default");
}

bool channel::Config(std::string_view message) {
    const auto fields = split_bar(message);
    auto fail = [&](size_t field) {
        Log::error("config message: field ", field + 1, " missing or not an integer: ", message);
        return false;
    };
    auto int_field = [&](size_t i, int& out) {
        if (i >= fields.size()) return false;
        const auto v = parse_int(fields[i]);
        if (!v) return false;
        out = *v;
        return true;
    };
    if (!int_field(0, cur_config.bgId)) return fail(0);
    if (!int_field(1, cur_config.openQQtext)) return fail(1);
    if (fields.size() < 3) return fail(2);
    cur_config.serversHost = std::string(fields[2]);
    if (!int_field(3, cur_config.adBtn)) return fail(3);
    if (!int_field(4, cur_config.gift_code)) return fail(4);
    Log::info("get config message : ", message);
    return true;
}

// Resets the login state at once and leaves the slow part to logout(). Both the main object and
// its login background may be null, and the user id is cleared even then.
void channel::exitAccount() {
    MainLink* main = MainLink::seam.get();
    engine::GameObject* login_bg = main ? main->LoginBackground() : nullptr;
    if (Pages* p = pages.get()) p->account_exit(login_bg);
    if (login_bg) {
        if (login_bg->child_count() > 0) login_bg->child(0)->set_active(false);
        login_bg->set_active(true);
    }
    if (main) main->SetLoggingOut(true);
    // Must come before logout() starts: its wait ends on a non-empty id, so the old one would end
    // it before the new login has answered.
    uid("");
    if (main) main->ClearLogin();
    // A second logout while one runs starts over.
    stop_routine(logout_routine_);
    logout_routine_ = start_routine(logout());
}

engine::Routine channel::logout() {
    co_await engine::next_frame();
    // once is false, so the empty scene is loaded even if it is already the active one.
    co_await load_scene(std::string(kEmptyScene), false);
    co_await engine::next_frame();
    login();
    while (uid().empty()) co_await engine::next_frame();
    Log::info("logout uid : ", uid());
    // Fetched again, because frames and a scene load have passed since exitAccount() used it.
    if (MainLink* main = MainLink::seam.get()) {
        main->SetLoggingOut(false);
        if (engine::GameObject* login_bg = main->LoginBackground()) login_bg->set_active(false);
    }
    if (Pages* p = pages.get()) p->quit_tip();
}

void channel::use_game_exit() {
    if (Pages* p = pages.get()) p->exit_tip();
}

// Does nothing unless isOnce is true.
void channel::bundled_account(bool isOnce) {
    if (!isOnce) return;
    if (MainLink* main = MainLink::seam.get()) main->BundledAccount();
}
