// The stand-in logic server's chat and announcements. A line (173) goes back as 174 to every player
// online on its channel (the guild's members for the guild channel), the sender included, with the
// sender's player id, name and experience from the account, whatever the line said. Refusals (175): a line
// less than a second after the sender's previous one (1), from a muted account (2, with the seconds
// left) or from a player under 300 trophies (3). Admin lines (type 5) are taken only from privileged
// accounts (typeAtl 1); from anyone else they are dropped. Texts are cut to their limits.
//
// A chest that gives cards of a legendary hero is announced to everyone (220), and the control port's
// "marquee TEXT" sends an operator line to everyone (318). The login answer carries the account's chat
// rights and, when one is set, the login notice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/HeroSD.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/SocialMsg.h"
#include "server/Accounts.h"
#include "server/GuildService.h"
#include "server/Server.h"

namespace server {

class ChatService {
public:
    static constexpr uint32_t kLeastTrophies = 300;
    static constexpr double kLineGap = 1.0;     // seconds between two lines of one player
    static constexpr size_t kMaxTextBytes = 240;
    static constexpr size_t kMaxWordsBytes = 120;
    static constexpr size_t kMaxNameBytes = 60;
    static constexpr int kLegendary = 4;  // hero quality

    // The login notice: title, content (pieces apart by "|") and whether it opens at once.
    struct LoginNotice {
        std::string title;
        std::string content;
        uint32_t enable = 1;
    };

    // now: seconds on a steady clock (the real one when empty); utc_now: UTC seconds (the system clock
    // when empty).
    ChatService(Accounts& accounts, GuildService& guilds, const std::filesystem::path& data_dir,
                std::function<double()> now = {}, std::function<uint64_t()> utc_now = {});

    void install(Server& logic);
    void set_notice(std::optional<LoginNotice> notice) { notice_ = std::move(notice); }

    // What happens to a line from the player pid: the refusal to send back, or the line to relay and
    // the players to relay it to (none: the line is dropped).
    struct Outcome {
        std::optional<senderror> refusal;
        std::optional<chatmsg::rec> line;
        std::vector<uint64_t> to;
    };
    Outcome take(uint64_t pid, const chatmsg& msg);

    // A chest opened for pid gave these cards: a legendary hero among them is announced.
    void after_chest(uint64_t pid, uint32_t chest_sid, const Protocal::tbox_reward& rewards);
    // Sends a record to every player online.
    template <typename T>
    void to_everyone(const T& msg);
    // The control port's commands of the chat ("marquee TEXT"); none for other commands.
    std::optional<std::string> command(const std::string& line);

private:
    double now() const;
    uint64_t utc_now() const;
    std::vector<uint64_t> online_players() const;

    Accounts& accounts_;
    GuildService& guilds_;
    std::function<double()> now_;
    std::function<uint64_t()> utc_now_;
    std::vector<HeroSD_Record> heroes_;
    std::optional<LoginNotice> notice_;
    std::unordered_map<uint64_t, double> last_line_;  // player -> time of the last relayed line
    Server* logic_ = nullptr;
};

template <typename T>
void ChatService::to_everyone(const T& msg) {
    if (!logic_) return;
    for (uint64_t pid : online_players())
        if (Connection* c = logic_->connection(accounts_.connection_of(pid))) logic_->send(*c, msg);
}

}  // namespace server
