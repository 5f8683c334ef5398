// The battle history: the player's last finished battles, kept in the stored preferences under keys that
// carry the player id, and the page that lists them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

namespace engine {
class Prefs;
}

class Combatlog : public engine::SingleInstance<Combatlog> {
public:
    struct slots {
        std::array<Protocal::hero_pd, 5> heros{};
        friend bool operator==(const slots&, const slots&) = default;
    };
    // One finished battle: [0] the player, [1] the other player.
    struct Information {
        std::array<std::string, 2> name;
        std::array<int, 2> Pvp_exp{};
        int Pvp_add = 0;
        std::array<slots, 2> Slot{};
        int result = 0;  // 1 versus win, 2 versus loss, 0 another mode
        int Rounds = 0;
        std::string ReviewName;
        friend bool operator==(const Information&, const Information&) = default;
    };

    // The records in display order, newest first.
    std::vector<Information> mAllInformations;

    // Puts the record of a finished battle first and stores the history of the logged-in player. The
    // result is 0 (with the points gained) for modes other than versus, 2 (with the experience lost) for a
    // lost versus battle, 1 (with the three experience rewards) for a won one.
    void SetData(const Protocal::battle_result_nt& res, const std::string& reviewName);
    static Information Record(const Protocal::battle_result_nt& res, const std::string& reviewName);

    // Loads the records stored for the logged-in player (UILogin::loginRes.pid).
    void ReadPlayerPrefs();
    // Deletes every stored record of the player whose decimal id is tpid (nothing for a text that is not
    // one). The store is not saved here.
    static void DeleteAll(std::string_view tpid);
    static void DeleteAll(engine::Prefs& prefs, std::string_view tpid);

    // The stored records of a player, and the writing of one record (index n) for him.
    static std::vector<Information> Load(const engine::Prefs& prefs, uint64_t pid);
    static void Store(engine::Prefs& prefs, uint64_t pid, size_t n, const Information& record);
    // The 38 keys of record n.
    static std::vector<std::string> Keys(uint64_t pid, size_t n);
};
