// The stand-in logic server's replay TV: the versus battles whose replays it asks for, listed by the
// arena level of the player who stored the replay (144, answered on 145). The list is kept in a file of
// its own beside the state file (written atomically after every change), so that a restarted stand-in
// lists what it listed before; a battle is shown only while its replay is kept, so every row can be
// downloaded (146/147).
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/RankMsg.h"
#include "server/Accounts.h"
#include "server/ReplayService.h"
#include "server/Server.h"

namespace server {

class ReplayTv {
public:
    static constexpr size_t kMaxShown = 64;   // battles kept in the list, the oldest go first
    static constexpr size_t kPageRows = 10;   // rows of one answer, the newest first

    struct Entry {
        on_plant_tv_req::team team;
        int level = 1;  // the storing player's account level at the battle
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // file: where the list is kept (none: in memory only); level_of: the account level of a trophy count.
    ReplayTv(std::filesystem::path file, std::function<int(uint32_t exp)> level_of);

    // Reads the file (a missing one is an empty list; an unreadable one is logged and ignored).
    void load();
    // Adds the versus battle of the result, for the player who gets it, at UTC time `when`.
    void add(const Protocal::fight_result_save_datas& sd, uint64_t when);
    // The page of arena index pageidx (level - 1) as the player `asker` sees it: battles stored by other
    // players whose replay `kept` says is there.
    on_plant_tv_req::res page(uint32_t pageidx, uint64_t asker,
                              const std::function<bool(uint64_t pid, uint32_t fight_times)>& kept) const;
    const std::deque<Entry>& entries() const { return entries_; }
    // Answers 144 on the logic server from this list, for the asker's account.
    void install(Server& logic, const Accounts& accounts, const ReplayService& replays);

    static nlohmann::json to_json(const Entry& e);
    static Entry from_json(const nlohmann::json& j);

private:
    void save() const;

    std::filesystem::path file_;
    std::function<int(uint32_t)> level_of_;
    std::deque<Entry> entries_;  // oldest first
};

}  // namespace server
