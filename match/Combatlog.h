// The battle history: the player's last finished battles (at most kMaxRecords, newest first), kept in the
// stored preferences under keys that carry the player id, and the page that lists them, one row
// (CombatlogGroup) per battle, from which its replay plays.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/single_instance.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/ui/types.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/kit/Kit.h"

namespace engine {
class Prefs;
}

class CombatlogGroup;
class UIHeroSlot;

class Combatlog : public engine::SingleInstance<Combatlog> {
public:
    static constexpr size_t kMaxRecords = 10;
    static constexpr engine::Vec2 kRowSize{920, 300};
    static constexpr float kRowGap = 16;
    static constexpr float kListHeight = 1480;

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

    // The records in display order, newest first, and their rows in the same order.
    std::vector<Information> mAllInformations;
    std::vector<CombatlogGroup*> mAllGroups;
    // Where the rows go.
    engine::GameObject* Content = nullptr;
    engine::ui::Button* mClose_btn = nullptr;

    // Puts the record first (dropping the oldest one and its replay when the list is full), redraws the
    // rows and stores the list.
    void SaveCombatLog(const Information& OnceGame);
    // Writes every record of the list under the logged-in player and flushes the store.
    void SavePlayerPrefs(const std::vector<Information>& AllData);
    // A row's replay button: plays the record's replay behind the busy text and hides the page; when
    // nothing can be played, the busy text goes, a toast says so and the page stays.
    void PlayReview(const Information& record);

    // Puts the record of a finished battle first and stores the history of the logged-in player. The
    // result is 0 (with the points gained) for modes other than versus, 2 (with the experience lost) for a
    // lost versus battle, 1 (with the three experience rewards) for a won one.
    void SetData(const Protocal::battle_result_nt& res, const std::string& reviewName);
    static Information Record(const Protocal::battle_result_nt& res, const std::string& reviewName);

    // Loads the records stored for the logged-in player (UILogin::loginRes.pid).
    void ReadPlayerPrefs();
    // Deletes every stored record of the player whose decimal id is tpid (nothing for a text that is not
    // one), and saves the store.
    static void DeleteAll(std::string_view tpid);
    static void DeleteAll(engine::Prefs& prefs, std::string_view tpid);
    static void DeleteKeys(engine::Prefs& prefs, std::string_view tpid);

    // The stored records of a player, and the writing of one record (index n) for him.
    static std::vector<Information> Load(const engine::Prefs& prefs, uint64_t pid);
    static void Store(engine::Prefs& prefs, uint64_t pid, size_t n, const Information& record);
    // The 38 keys of record n.
    static std::vector<std::string> Keys(uint64_t pid, size_t n);

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    // The back key closes the page.
    void update() override;

private:
    void RebuildRows();
    engine::ui::Text* mEmpty = nullptr;  // shown while there is no record
};

// One row of the history.
class CombatlogGroup : public engine::Component {
public:
    // The result line ("胜利", "失败", or the rounds) with its colour, the trophies line, both names and
    // trophies, both teams.
    std::string mResult;
    engine::ui::Color mResultColor{};
    bool mWinBg = false, mLoseBg = false;
    std::string mJiangbeiCounts;
    std::string F_name, S_name, F_jiangbei, S_jiangbei;
    std::array<Protocal::hero_pd, 5> F_slots{}, S_slots{};
    engine::ui::Button* ReviewBtn = nullptr;
    Combatlog::Information mData;

    void SetData(const Combatlog::Information& information);

protected:
    void awake() override;

private:
    // Draws the fields on the row.
    void Show();
    struct Side {
        engine::ui::Image* rank = nullptr;
        engine::ui::Text* name = nullptr;
        engine::ui::Text* trophies = nullptr;
        std::array<UIHeroSlot*, 5> cards{};
    };
    std::array<Side, 2> mSides{};
    engine::ui::Image* mBackground = nullptr;
    engine::ui::Text* mResultText = nullptr;
    kit::Counter mCounts;
};
