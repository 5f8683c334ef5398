// What a chat line means to the world and guild chats, without any page: composing a typed line, the
// bubble kind of a received line, the texts of a refusal and of the lobby ticker, the size of a talk
// bubble, and the heroes a line shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "core/protocol/SocialMsg.h"

namespace chat {

// Bubbles a chat list keeps: the oldest goes before a new one once this many are shown.
inline constexpr size_t kMaxBubbles = 51;
// Input limits, in characters (code points).
inline constexpr size_t kMaxLineChars = 60;   // a chat line
inline constexpr size_t kMaxWordsChars = 30;  // the words of a room invitation
// A talk text this wide or wider takes the fixed size kTalkFixed; a narrower one sizes its bubble.
inline constexpr float kTalkMaxWidth = 550;
inline constexpr float kTalkFixedHeight = 120;
inline constexpr float kTalkPadWidth = 140;
inline constexpr float kTalkBubbleHeight = 144;
// The privileged prefix of an admin line.
inline constexpr std::string_view kAdminPrefix = "/GM";
// Seconds of the send countdown that an own bubble starts.
inline constexpr int kSendCountdown = 10;

// Bubble kinds: 1..4 own (talk, share, versus invitation, co-op invitation), 5..8 the same of others.
enum Kind : int {
    none = 0,
    own_talk = 1,
    own_share = 2,
    own_versus = 3,
    own_coop = 4,
    other_talk = 5,
    other_share = 6,
    other_versus = 7,
    other_coop = 8,
};

// The bubble kind of a line of type `type` (none for type 5 and unknown types).
[[nodiscard]] Kind kind_of(uint32_t type, bool own);
[[nodiscard]] inline bool is_own(Kind k) { return k >= own_talk && k <= own_coop; }
[[nodiscard]] inline bool is_talk(Kind k) { return k == own_talk || k == other_talk; }
[[nodiscard]] inline bool is_invite(Kind k) { return k == own_versus || k == own_coop || k == other_versus || k == other_coop; }
[[nodiscard]] inline bool is_coop(Kind k) { return k == own_coop || k == other_coop; }

// The typed input as a line's type and text: an admin line (type 5, the text after "/GM" as typed) for a
// privileged account whose input begins with "/GM", else a talk line (type 1) through the word filter.
struct Typed {
    uint32_t type = chatmsg::line_text;
    std::string text;
};
[[nodiscard]] Typed typed_line(std::string_view input, bool privileged);

// The first `max_chars` characters of text (whole UTF-8 sequences).
[[nodiscard]] std::string clip_chars(std::string_view text, size_t max_chars);

// The text of a refusal (175), translated; empty for a code without a text. send_time: seconds left of
// the send countdown.
[[nodiscard]] std::string refusal_text(const senderror& e, int send_time);
// "您的账号已经被禁言，" and the time left in minutes, hours or days.
[[nodiscard]] std::string mute_text(uint64_t seconds);

// The lobby ticker's line for a bubble of the world chat.
[[nodiscard]] std::string ticker_line(Kind kind, std::string_view name, std::string_view talk);

// The size a talk bubble takes for a text of preferred width w: the text's own rectangle (fixed) when w
// reaches the limit, else the bubble background's.
struct TalkSize {
    bool text_fixed = false;
    float width = 0;
    float height = 0;
};
[[nodiscard]] TalkSize talk_size(float preferred_width);

// The five heroes of a line: none without heroes; a hero id the hero table does not know shows an empty
// card (none in its place).
[[nodiscard]] std::optional<std::vector<std::optional<Protocal::hero_pd>>> heroes_of(const chatmsg::rec& line);

// The invitation's default words: the sender sees two tildes, everybody else one (translated).
[[nodiscard]] std::string default_words(bool own);

}  // namespace chat
