/*
 * Turns chat data into plain values that a page can draw: kinds, strings, sizes and hero lists.
 * The functions keep no state of their own; translations and the hero table are looked up during
 * each call. A received line goes through kind_of first, because ticker_line switches on that
 * result, and refusal_text hands a mute over to mute_text.
 */
#include "social/ChatLines.h"

#include "core/data/HeroSD.h"
#include "core/text/FilterText.h"
#include "core/text/LocalLanguage.h"

namespace chat {

namespace {
std::string L(std::string_view text) { return LocalLanguage::L(text); }
}  // namespace

Kind kind_of(uint32_t type, bool own) {
    switch (type) {
        case chatmsg::line_text: return own ? own_talk : other_talk;
        case chatmsg::line_team_share: return own ? own_share : other_share;
        case chatmsg::line_versus_invite: return own ? own_versus : other_versus;
        case chatmsg::line_coop_invite: return own ? own_coop : other_coop;
        default: return none;
    }
}

Typed typed_line(std::string_view input, bool privileged) {
    // Admin text skips FilterText. Without the privilege, input starting with the prefix stays a
    // talk line and is filtered with the prefix still on it.
    if (privileged && input.starts_with(kAdminPrefix))
        return {chatmsg::line_admin, std::string(input.substr(kAdminPrefix.size()))};
    return {chatmsg::line_text, FilterText(input)};
}

std::string clip_chars(std::string_view text, size_t max_chars) {
    size_t at = 0;
    for (size_t n = 0; at < text.size() && n < max_chars; ++n) {
        // Takes one lead byte, then its 10xxxxxx continuation bytes, so valid UTF-8 is not cut
        // inside a character: a three-byte character counts as one and moves at by 3.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(text.substr(0, at));
}

std::string mute_text(uint64_t t) {
    std::string amount;
    // Integer division rounds down: 59 seconds gives 0 minutes, 3659 gives 60 minutes, 3660 gives
    // 1 hour, 89999 gives 24 hours and 90000 gives 1 day.
    if (t < 3660) amount = std::to_string(t / 60) + L("分钟后解禁");
    else if (t < 90000) amount = std::to_string(t / 3600) + L("小时后解禁");
    else amount = std::to_string(t / 86400) + L("天后解禁");
    return L("您的账号已经被禁言，") + amount;
}

std::string refusal_text(const senderror& e, int send_time) {
    switch (e.error) {
        case 1: return send_time <= 0 ? L("发言间隔1秒") : L("发言时间剩余") + std::to_string(send_time) + L("秒");
        case 2: return mute_text(e.time);
        case 3: return L("达到300奖杯可以聊天发言");
        default: return {};
    }
}

std::string ticker_line(Kind kind, std::string_view name, std::string_view talk) {
    const std::string who(name);
    switch (kind) {
        case own_talk:
        case other_talk: return who + ":" + std::string(talk);
        case own_share:
        case other_share: return who + " : " + L("分享了一个阵容");
        case own_versus:
        case other_versus: return who + " : " + L("分享了一个1v1对战");
        case own_coop:
        case other_coop: return who + " : " + L("分享了一个协同对战");
        default: return {};
    }
}

TalkSize talk_size(float w) {
    if (w >= kTalkMaxWidth) return {true, kTalkMaxWidth, kTalkFixedHeight};
    return {false, w + kTalkPadWidth, kTalkBubbleHeight};
}

std::optional<std::vector<std::optional<Protocal::hero_pd>>> heroes_of(const chatmsg::rec& line) {
    if (line.herocount == 0 || line.heros.empty()) return std::nullopt;
    std::vector<std::optional<Protocal::hero_pd>> heroes;
    for (size_t i = 0; i < chatmsg::team_heroes; ++i) {
        // Short lists are padded, so a returned list has team_heroes entries and index i stays
        // slot i.
        if (i >= line.heros.size()) {
            heroes.emplace_back();
            continue;
        }
        const chatmsg::hero& h = line.heros[i];
        const HeroSD* table = HeroSD::inst;
        // With no table loaded, every entry comes out empty.
        if (!table || !table->find(static_cast<int>(h.hero_sid))) heroes.emplace_back();
        else heroes.push_back(Protocal::hero_pd{h.hero_sid, h.hero_lvl, 0});
    }
    return heroes;
}

std::string default_words(bool own) { return own ? L("一起来玩呀~~") : L("一起来玩呀~"); }

}  // namespace chat
