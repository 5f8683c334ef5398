/*
 * Relays chat lines and announcements to the players online. A line arrives in the handler set by
 * install, take() decides its fate without sending anything, and the handler then sends the
 * refusal or the relayed line. Announcements from after_chest and command go through to_everyone,
 * which sends nothing until install has stored the server in logic_. Two clocks are used: a steady
 * one for the gap between lines and UTC for mutes, which are kept as UTC times in the account.
 */
#include "server/ChatService.h"

#include <algorithm>
#include <chrono>

#include "core/data/dbtable.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "engine/log.h"

namespace server {

using engine::Log;

namespace {

// The first max bytes of text, never cutting a UTF-8 sequence.
std::string clip(const std::string& text, size_t max) {
    // After this test text[max] exists, so the loop below may look at the first byte that is cut
    // off.
    if (text.size() <= max) return text;
    // Steps back while the first dropped byte is a continuation byte (binary 10xxxxxx). A two-byte
    // character cut at max 1 moves the cut to 0, so the whole character goes.
    size_t at = max;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return text.substr(0, at);
}

}  // namespace

ChatService::ChatService(Accounts& accounts, GuildService& guilds, const std::filesystem::path& data_dir,
                         std::function<double()> now, std::function<uint64_t()> utc_now)
    : accounts_(accounts), guilds_(guilds), now_(std::move(now)), utc_now_(std::move(utc_now)) {
    if (!dbdata::LoadRecords<HeroSD>(data_dir / (std::string(HeroSD::kName) + ".json"), heroes_))
        Log::info("chat: no ", HeroSD::kName, "; no legendary hero is announced");
}

double ChatService::now() const {
    if (now_) return now_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint64_t ChatService::utc_now() const {
    if (utc_now_) return utc_now_();
    return uint64_t(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The handlers keep this object and logic by reference, so both must live as long as the handlers
// can run.
void ChatService::install(Server& logic) {
    logic_ = &logic;
    logic.on<chatmsg>([this, &logic](Connection& conn, const chatmsg& msg) {
        const Outcome out = take(accounts_.player_of(conn.id()), msg);
        if (out.refusal) logic.send(conn, *out.refusal);
        if (!out.line) return;
        for (uint64_t pid : out.to)
            if (Connection* c = logic.connection(accounts_.connection_of(pid))) logic.send(*c, *out.line);
    });
    // The notice is read at each login, so a later set_notice reaches the players who log in after
    // it.
    accounts_.add_to_login([this](const Account& a, Protocal::login::res& res) {
        res.typeAtl = a.social.typeAtl;
        if (!notice_) return;
        res.title = notice_->title;
        res.content = notice_->content;
        res.enable_gonggao = notice_->enable;
    });
}

std::vector<uint64_t> ChatService::online_players() const {
    std::vector<uint64_t> out;
    for (const Account& a : accounts_.all())
        if (guilds_.online(a.pid)) out.push_back(a.pid);
    return out;
}

// The order of the checks decides the answer: an admin line without the right is dropped silently
// even from a muted account, and a mute is reported before the trophy limit or the gap. The admin
// right lifts the trophy limit but neither the mute nor the gap.
ChatService::Outcome ChatService::take(uint64_t pid, const chatmsg& msg) {
    Outcome out;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) return out;
    if (msg.type == chatmsg::line_admin && a->social.typeAtl != 1) {
        Log::info("chat: an admin line from ", pid, " without the right is dropped");
        return out;
    }
    if (msg.type < chatmsg::line_text || msg.type > chatmsg::line_admin) return out;
    const uint64_t utc = utc_now();
    const double t = now();
    if (a->social.muted_until > utc) {
        // The test above keeps this subtraction from wrapping: muted until 1000 at time 940 gives
        // 60 seconds.
        out.refusal = senderror{2, a->social.muted_until - utc};
        return out;
    }
    if (a->exp < kLeastTrophies && a->social.typeAtl != 1) {
        out.refusal = senderror{3, 0};
        return out;
    }
    if (const auto it = last_line_.find(pid); it != last_line_.end() && t - it->second < kLineGap) {
        out.refusal = senderror{1, 0};
        return out;
    }
    std::vector<uint64_t> to;
    // A guild line from a player without a guild is dropped without a refusal; any channel value
    // other than the guild's goes to everyone online.
    if (msg.channel == chatmsg::channel_guild) {
        if (a->social.gid == 0) return out;
        for (const Account* m : guilds_.members(a->social.gid))
            if (guilds_.online(m->pid)) to.push_back(m->pid);
    } else {
        to = online_players();
    }
    // Noted only for lines that are relayed, so refused ones do not extend the wait. After a line
    // at 10.0, one at 10.6 is refused and one at 11.0 passes.
    last_line_[pid] = t;

    chatmsg::rec line;
    line.channel = msg.channel;
    line.pid = a->pid;
    line.type = msg.type;
    line.name = clip(a->nick, kMaxNameBytes);
    line.exp = a->exp;
    const bool invite = msg.type == chatmsg::line_versus_invite || msg.type == chatmsg::line_coop_invite;
    line.talk_text = clip(msg.talk_text, invite ? kMaxWordsBytes : kMaxTextBytes);
    // This range test relies on the order of the line type values.
    if (msg.type >= chatmsg::line_team_share && msg.type <= chatmsg::line_coop_invite) {
        line.wintext = clip(msg.crittext, 16);
        line.heros = msg.heros;
        // Pads or cuts the sender's list so that it matches the herocount sent with it.
        line.heros.resize(chatmsg::team_heroes);
        line.herocount = chatmsg::team_heroes;
    }
    if (invite) {
        line.roomNum = msg.roomNum;
        line.setlvl = msg.setlvl;
    }
    out.line = std::move(line);
    out.to = std::move(to);
    Log::info("chat: line ", msg.type, " of ", pid, " on channel ", msg.channel, " to ", out.to.size());
    return out;
}

void ChatService::after_chest(uint64_t pid, uint32_t chest_sid, const Protocal::tbox_reward& rewards) {
    const Account* a = accounts_.find(pid);
    if (!a) return;
    // Each legendary entry gets its own announcement, and without the hero table there are none.
    for (const auto& card : rewards.heros) {
        const auto hero = std::find_if(heroes_.begin(), heroes_.end(), [&](const HeroSD_Record& h) {
            return h.id >= 0 && uint32_t(h.id) == card.sid;
        });
        if (hero == heroes_.end() || hero->quality != kLegendary) continue;
        rec_horseracelamp push;
        push.type = 1;
        push.sid = card.sid;
        push.pname = a->nick;
        push.boxid = chest_sid;
        Log::info("chat: legendary hero ", card.sid, " for ", pid, " announced");
        to_everyone(push);
    }
}

std::optional<std::string> ChatService::command(const std::string& line) {
    static constexpr std::string_view kMarquee = "marquee ";
    // Searching back from position 0 makes this a prefix test. The trailing space is part of the
    // prefix, so a bare "marquee" is left to other handlers.
    if (line.rfind(kMarquee, 0) != 0) return std::nullopt;
    admin_horserace_text push;
    push.text = line.substr(kMarquee.size());
    to_everyone(push);
    return "ok marquee";
}

}  // namespace server
