/*
 * Logs the player in and acts on the answer. LoginRequest starts sendLogin, which waits for the
 * platform user id, sends the request and registers the wait for its answer. The answer enters at
 * OnLoginRes, and HandleAnswer sorts it by error code into a refusal or Succeeded. Succeeded keeps
 * it in the static loginRes, from which the per-player preference keys are built, then sets
 * LoginCmpt, which releases the Fighting routine that start() left waiting. Page work goes through
 * the pages seam, and each call tolerates that none is registered.
 */
#include "core/app/UILogin.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/Util.h"
#include "core/data/AccountLvl.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/ServerMsg.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"

using engine::Log;

Protocal::login::res UILogin::loginRes;
bool UILogin::LoginCmpt = false;
engine::Seam<UILogin::Pages> UILogin::pages("UILogin pages (UILogin::Pages)");

namespace {

const char* flag_text(bool b) { return b ? "True" : "False"; }

// Gives null also for a background that was destroyed, so no caller touches a dead object;
// answered() receives that null as it is.
engine::GameObject* login_background() {
    return GameMain::inst && GameMain::inst->Login_bg && GameMain::inst->Login_bg->alive() ? GameMain::inst->Login_bg
                                                                                         : nullptr;
}

void set_first_child_shown(bool shown) {
    engine::GameObject* bg = login_background();
    if (bg && bg->child_count() > 0) bg->child(0)->set_active(shown);
}

void tips(std::string_view text) {
    if (UILogin::Pages* p = UILogin::pages.get()) p->tips(text);
}

// Saves the stored preferences when they have a file (in memory only otherwise).
void save_prefs(engine::Prefs& prefs) {
    if (!prefs.file().empty()) prefs.save();
}

}  // namespace

void UILogin::awake() {
    engine::SingleInstance<UILogin>::awake();
    NetSession::On<Protocal::login::res>(&UILogin::OnLoginRes);
}

void UILogin::start() {
    engine::Prefs& prefs = world().prefs();
    // The value 1 lies outside the 2 to 5 that Fighting resumes, so a device without a stored
    // state has nothing to restore.
    if (!prefs.has(kFighting)) prefs.set_int(kFighting, 1);
    start_routine(Fighting());
}

// ---- the request ----

void UILogin::LoginRequest() {
    Log::info("login requested");
    start_routine(sendLogin());
}

Protocal::login UILogin::BuildLoginRequest() {
    Protocal::login msg;
    msg.an = channel::inst ? channel::inst->uid() : std::string();
    msg.token = channel::token;
    msg.channelId = channel::channelId;
    msg.channelName = channel::channelName;
    msg.ad_vid = channel::inst ? channel::inst->get_ad_id() : std::string();
    msg.deviceid = Util::_GetDeviceId();
    msg.ip = get_ip();
    msg.package = "GP";
    msg.site = channel::site;
    return msg;
}

engine::Routine UILogin::sendLogin() {
    ModifyLanguage::SetSystemLocalLanguage();
    // The request carries the uid in msg.an, so building it before the bridge has one would send
    // that field empty.
    co_await engine::wait_until([] { return channel::inst && channel::inst->alive() && !channel::inst->uid().empty(); });
    Log::info("start login ... ...");
    Protocal::login msg = BuildLoginRequest();
    Log::info("login site ", msg.site);
    Servers::SendMsg(msg);
    // No co_await stands between the send and this call, so both fall in the same frame, as Await
    // requires.
    Servers::Await<Protocal::login, Protocal::login::res>("login answer");
}

std::string UILogin::get_ip() {
    char host[256] = {};
    // One byte less than the buffer is offered, so the zero-filled array stays terminated even
    // when a long name is cut.
    if (::gethostname(host, sizeof host - 1) == 0) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host, nullptr, &hints, &found) == 0) {
            std::string ip;
            // Ends at the first address that converts to text; ip is a copy, so the list can be
            // freed before it is returned.
            for (const addrinfo* a = found; a && ip.empty(); a = a->ai_next) {
                if (a->ai_family != AF_INET || !a->ai_addr) continue;
                char text[INET_ADDRSTRLEN] = {};
                const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
                if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) ip = text;
            }
            ::freeaddrinfo(found);
            if (!ip.empty()) return ip;
        }
    }
    Log::info("ip is null");
    return "";
}

std::optional<uint64_t> UILogin::ParsePid(std::string_view text) {
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be digits that fit 64 bits: "42" gives 42, while "42x" stops before the
    // end, "-1" and an empty text do not parse, and a larger number reports out of range.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Depends on loginRes holding the current player: pid 42 with kLoginTwo gives "42login_two".
std::string UILogin::player_key(std::string_view suffix) const {
    return std::to_string(loginRes.pid) + std::string(suffix);
}

// ---- the answer ----

void UILogin::OnLoginRes(NetSession*, Protocal::login::res res, const NetSession::Incoming& in) {
    Log::info("rec login res");
    // The handler is static, so an answer can arrive while no controller exists; it is then
    // dropped.
    if (!inst) return;
    inst->HandleAnswer(std::move(res), in.body);
}

void UILogin::HandleAnswer(Protocal::login::res res, ByteStream& body) {
    // Every answer, a refusal included, brings back the child that LogOut hides.
    set_first_child_shown(true);
    if (Pages* p = pages.get()) p->answered(*this, login_background());

    // Any code without a case counts as success, so a new refusal code needs its own case here.
    switch (res.error) {
        case 1:
            if (Pages* p = pages.get()) p->too_old();
            break;
        case 2:
            if (Pages* p = pages.get()) p->create_account();
            // Stays set until the next successful login, where Succeeded reports the new role and
            // clears it.
            isCreateAccount = true;
            break;
        case 3: Refused(res, body); break;
        case 4:
        case 5:
            tips(res.error == 4 ? "您的账号已经被强制下线" : "您的账号在别处登陆，请重试");
            LoginCmpt = false;
            // The state stays connected, so no reconnect starts.
            if (Servers::inst && Servers::inst->logicServer()) Servers::inst->logicServer()->Close();
            break;
        default: Succeeded(res); break;
    }
}

void UILogin::Refused(const Protocal::login::res& res, ByteStream& body) {
    // Reads on from where the record ended in the stream, so nothing may consume body before this
    // point.
    const auto tail = proto::read<Protocal::login::refused>(body);
    // Code 1 shows the text the server sent, the next three a fixed line. An unlisted code shows
    // no tip, but the notice below still goes out.
    switch (tail.code) {
        case 1: tips(tail.text); break;
        case 1001: tips("登录服务器验证失败！"); break;
        case 1002: tips("服务器维护中，请稍后再试！"); break;
        case 1003: tips("您的账号已封禁！"); break;
        default: break;
    }
    Log::info("code", tail.code);
    Log::info("res.error=", res.error);
    if (Pages* p = pages.get()) p->refused_notice(tail.title, tail.content);
}

void UILogin::Succeeded(const Protocal::login::res& res) {
    engine::Prefs& prefs = world().prefs();
    Log::info("res.error=", res.error);
    // Stored before the steps below, because player_key takes the pid of the online counter and
    // the day reports from loginRes.
    loginRes = res;

    // Another player on this device: the previous one's history, battle state and replays go.
    const std::string pid_text = std::to_string(res.pid);
    if (prefs.has(kCurPlayer)) {
        const std::string stored = prefs.get_string(kCurPlayer);
        const std::optional<uint64_t> previous = ParsePid(stored);
        if (!previous) Log::error("cur_player_pid '", stored, "' is not a player id; taken as another player");
        if (!previous || *previous != res.pid) {
            // Must come before set_string: deletePlayerPres reads the previous id from kCurPlayer
            // to know whose history to delete.
            deletePlayerPres();
            if (Pages* p = pages.get()) p->delete_replays();
            prefs.set_string(kCurPlayer, pid_text);
        }
    } else {
        prefs.set_string(kCurPlayer, pid_text);
    }

    // Any other value leaves the configured gift_code as it was.
    if (res.giftcode_open == 0 || res.giftcode_open == 1) {
        if (channel::inst) channel::inst->cur_config.gift_code = static_cast<int>(res.giftcode_open);
    }
    Log::info("giftcode_open ", res.giftcode_open);

    Pages* p = pages.get();
    // The pages take the answer before LoginCmpt is set, so a routine waiting on the flag runs
    // after them. Without pages the reported power is 0.
    const int crit = p ? p->logged_in(*this, res) : 0;

    // The flag and the count change with no suspension between them, so after the first login
    // Fighting wakes to a LoginOnce of 1.
    LoginCmpt = true;
    LoginOnce += 1;
    Log::info("loginCmpt == true");
    Get_runTime();
    if (channel* bridge = channel::inst) {
        bridge->ClientLoginSucceed(pid_text, static_cast<int>(res.serverid), res.nick);
        bridge->sid = res.serverid;
        if (isCreateAccount) {
            bridge->createrole_data(bridge->getinfo());
            isCreateAccount = false;  // one creation, one report
        }
        channel::roleinfo info = bridge->getinfo();
        info.power = crit;
        bridge->login_data(info);
    }
    LoginDayReports(res);
    // Comes last so that the player id and the day-report marks set above are written out
    // together.
    save_prefs(prefs);
}

void UILogin::LoginDayReports(const Protocal::login::res& res) {
    Log::info("连续登陆", res.logindays);
    channel* bridge = channel::inst;
    if (!bridge) return;
    engine::Prefs& prefs = world().prefs();
    // The mark is kept per player and set right after the report, so a repeated login on the same
    // day does not report again.
    auto report_once = [&](std::string_view suffix, void (channel::*report)(), const char* line) {
        const std::string key = player_key(suffix);
        if (prefs.has(key)) return;
        (bridge->*report)();
        prefs.set_int(key, 1);
        Log::info(line);
    };
    // Day 7 at level 8 or higher leads to two reports, each with its own mark; at a lower level
    // only the plain one is made.
    if (res.logindays == 7) {
        if (AccountLvl::GetRecordByExp(static_cast<int>(res.exp))->lvl > 7)
            report_once(kLoginSevenEight, &channel::login_seven_eight, "Seven Day && eight lvl");
        report_once(kLoginSeven, &channel::login_seven, "Seven Day");
    } else if (res.logindays == 2) {
        report_once(kLoginTwo, &channel::login_two, "Second Day");
    }
}

// ---- per-player data ----

void UILogin::deletePlayerPres() {
    engine::Prefs& prefs = world().prefs();
    if (prefs.has(kCurPlayer))
        if (Pages* p = pages.get()) p->delete_history(prefs, prefs.get_string(kCurPlayer));
    // Drops the earlier player's battle state too, so that Fighting does not find it after the
    // next player's login.
    prefs.delete_key(kFighting);
}

void UILogin::Get_runTime() {
    // A player whose sixty minutes were already marked is not counted again.
    if (world().prefs().has(player_key(kSixtyOnline))) return;
    // One counter per run: a later login keeps the one that runs.
    if (is_invoking("add_runTime")) return;
    // The first step comes after a full 600 seconds of game time, so a shorter stay adds nothing.
    invoke_repeating("add_runTime", kRunTimeStep, kRunTimeStep, [this] { add_runTime(); });
}

// Adds ten minutes to the stored total, which a later run continues when the preferences have a
// file. The first step writes 10 and the sixth reaches 60, which marks the player and stops the
// repeat. The key is built anew at each step, so the minutes go to whoever is logged in at that
// moment.
void UILogin::add_runTime() {
    engine::Prefs& prefs = world().prefs();
    const std::string key = player_key(kRunTime);
    if (prefs.has(key)) {
        const int minutes = prefs.get_int(key) + kRunTimeMinutes;
        prefs.set_int(key, minutes);
        if (minutes >= kSixtyMinutes) {
            if (channel::inst) channel::inst->sixty_online();
            prefs.set_int(player_key(kSixtyOnline), 1);
            cancel_invoke("add_runTime");
        }
    } else {
        prefs.set_int(key, kRunTimeMinutes);
    }
    save_prefs(prefs);
}

// ---- small operations ----

void UILogin::RecQiandao() {
    if (Pages* p = pages.get()) p->sign_in();
}

void UILogin::OnLoginBgClick() {
    // Between LogOut and ReLogin the tap is ignored, so the background stays up.
    if (logOut_) {
        Log::info("点击失败  logOut=", flag_text(logOut_));
        return;
    }
    if (engine::GameObject* bg = login_background()) bg->set_active(false);
    if (Pages* p = pages.get()) p->bg_tapped();
}

void UILogin::LogOut() {
    logOut_ = true;
    set_first_child_shown(false);
}

// Only undoes what LogOut did to the screen and the tap; no request is sent from here.
void UILogin::ReLogin() {
    logOut_ = false;
    set_first_child_shown(true);
}

void UILogin::novice_guildance_cmpt() { Servers::SendMsg<first_tutorial_done>(); }

std::string UILogin::Get_Local_language() {
    return std::string(engine::to_string(world().service<engine::Platform>().system_language()));
}

// ---- the battle that ran when the app stopped ----

engine::Routine UILogin::Fighting() {
    // start() runs this before any login, and the request below needs the pid and token that the
    // login answer brings.
    co_await engine::wait_until([] { return LoginCmpt; });
    // Only the first login of a run may resume the battle left from the previous one.
    if (LoginOnce != 1) co_return;
    engine::Prefs& prefs = world().prefs();
    const int fighting = prefs.get_int(kFighting);
    // The stored value is the mode plus 2, as the log line below shows: 2 to 5 stand for modes 0
    // to 3, and anything else means there is no battle to resume.
    if (fighting < 2 || fighting > 5) co_return;
    const auto server_id = static_cast<uint32_t>(prefs.get_int(kBattleServerId));
    // Awaited so that the restore request goes out after the switch; the callback is empty because
    // the co_await already carries the order.
    if (Servers::inst) co_await Servers::inst->SetBattleServer(server_id, [] {});
    if (Pages* p = pages.get()) p->restore_recording();
    Protocal::battle_restore_req msg;
    msg.pid = loginRes.pid;
    msg.token = loginRes.token;
    // Versus and the random arena come back from the launch restore to the lobby.
    if (fighting == 2 || fighting == 4) GameMain::IsFromLanuch = true;
    Log::info("restore the battle of mode ", fighting - 2, " on battle server ", server_id);
    Servers::SendMsg(msg);
    // Bounded like every answer the player waits for: without it the session is taken as broken.
    Servers::Await<Protocal::battle_restore_req, Protocal::battle_restore_req::res>("battle restore answer");
}
