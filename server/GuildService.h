// The stand-in logic server's guilds: creation for diamonds (288/289), the player's guild (299/300), a
// guild's page (297/298), ten guilds to join (307/308) and a search by name or id (313/314),
// applications (309/310, the president's list 293/294 and answers 295/296), the notice (301/302), the
// settings (303/304), leaving (305/306, a leaving president dissolves the guild) and removing members
// (315/316). It pushes a new applicant to the president (311), the acceptance to the applicant (312)
// and the removal to the removed (317). A guild lives in its president's account, so a relogin shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/SocialMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

class GuildService {
public:
    static constexpr uint32_t kCreateDiamonds = 100;
    static constexpr uint32_t kMaxMembers = 50;
    static constexpr size_t kMaxApplicants = 20;
    static constexpr size_t kListed = 10;
    static constexpr size_t kMaxNameBytes = 36;
    static constexpr size_t kMaxDescBytes = 600;
    static constexpr uint32_t kIcons = 8;

    explicit GuildService(Accounts& accounts) : accounts_(accounts) {}

    void install(Server& logic);

    // The answers for the player pid (0: not logged in). Pushes go out through `push`.
    create_guild_req::res create(uint64_t pid, const create_guild_req& req);
    login_guild::res login(uint64_t pid) const;
    guild_normal_data::res data(uint64_t pid, uint32_t index, uint64_t gid) const;
    rand_get_guilds list(uint64_t pid) const;
    seek_guild::get_guilds seek(std::string_view content) const;
    apply_guild::res apply(uint64_t pid, uint64_t gid);
    get_applylist_res applications(uint64_t pid) const;
    apply_result::res answer(uint64_t pid, const apply_result& req);
    modify_guild_notice::res notice(uint64_t pid, std::string_view content);
    mgr_req::res settings(uint64_t pid, const mgr_req& req);
    guild_leave_res leave(uint64_t pid);
    kick_out::res kick(uint64_t pid, uint64_t member);

    // The members of guild gid, in the order the accounts were made (the president first).
    std::vector<const Account*> members(uint64_t gid) const;
    // Whether the player is online on the logic server.
    bool online(uint64_t pid) const;

    // Sends a bodiless push to a player when online (tests may replace it).
    std::function<void(uint64_t pid, uint32_t msgid)> push;
    // Told of every guild a player founds through 288, once its answer is sent (none when empty).
    std::function<void(uint64_t gid)> on_founded;

private:
    const GuildRecord* guild(uint64_t gid) const;
    template <typename List>
    void fill_rows(List& rows, const std::vector<const Account*>& presidents) const;

    Accounts& accounts_;
    Server* logic_ = nullptr;
};

}  // namespace server
