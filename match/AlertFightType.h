// The battle entry: the entry dialogs (versus and co-op) and their holder, which keeps the fight data of
// the battle being entered or replayed.
//
// Entry has two steps: the fight data from the logic server (48, answered on 49), then the battle entry
// on the battle session (22, answered on 23), which starts the battle, reports a created room, asks for a
// restore of a running battle or for another battle server. Each request installs its own handler of the
// answer, holding what it needs (the entry type, the room number, a handle of the dialog); a later
// request replaces it.
//
// Stored battle state (integers in the stored preferences): "fighting" 1 while no battle runs, 2 to 5
// while a battle of fight-data type 0 to 3 runs; "CurrentBattleSeversID" the battle server of that
// battle. The entry writes both when a battle starts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class NetSession;
class ByteStream;
class UIHeroSlot;

// One battle-entry dialog.
class AlertFight : public engine::Component {
public:
    // Entry types.
    static constexpr uint32_t kQuickMatch = 0;
    static constexpr uint32_t kCreateRoom = 1;
    static constexpr uint32_t kJoinRoom = 2;
    static constexpr uint32_t kMaster = 3;

    // The registered dialog (see Register): the one the master tournament enters through.
    static AlertFight* inst;

    // 0 on the versus dialog, 1 on the co-op dialog.
    uint32_t mPv_type = 0;

    // Panels: mode choice, create or join, waiting in a created room, typing a room number.
    engine::GameObject* duizhanmoshi = nullptr;
    engine::GameObject* withpartnerplay = nullptr;
    engine::GameObject* waiting = nullptr;
    engine::GameObject* Joinin = nullptr;
    engine::ui::Text* RoomNumber = nullptr;
    engine::ui::InputField* joininputText = nullptr;
    // The level background of the matchmaking panel.
    engine::ui::Image* mPipeiBg = nullptr;
    // The five cards of the chosen team, and the toggles of teams 0, 1 and 2.
    std::array<UIHeroSlot*, 5> mCur_team{};
    engine::ui::Toggle* mFir = nullptr;
    engine::ui::Toggle* mSec = nullptr;
    engine::ui::Toggle* mThir = nullptr;
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* withpartnerBtn = nullptr;
    engine::ui::Button* CreatRoomBtn = nullptr;
    engine::ui::Button* JoinRoomBtn = nullptr;
    engine::ui::Button* CancleBtn = nullptr;
    engine::ui::Button* PipeiBtn = nullptr;
    engine::ui::Button* PipeiSendMSG = nullptr;
    engine::ui::Button* DiscordBtn = nullptr;
    // The community link that DiscordBtn opens in the browser (set with the page; none opens nothing).
    std::string mCommunityUrl;

    // Step 1 of an entry: asks for the fight data (48) and starts a replay record. roomNumber is used by
    // a join (type 2) only.
    void EnterBattle(uint32_t type, uint32_t roomNumber);
    // Quick match.
    void StartPipei();
    // Creates a room.
    void CreatRoom();
    // Opens the room-number panel.
    void JoininRoom();
    // Opens the create-or-join panel.
    void palywithPartner();
    void CancleOnclick();
    // Back to the mode choice and hides the dialog.
    void ClosePage();
    // Joins the room whose number is typed; an unreadable number shows a toast and sends nothing.
    void JoinTypedRoom();
    // Switches team idx (0 to 2) on and shows it; then the lobby's team cards follow the current team.
    void SetCurTeamData(int idx);
    // The level background of the player's account level, from the tips box's list.
    void RefreshMiddleBgIcon();

    // Step 2: the battle entry 22 for the request tt, on the room's battle server for a join.
    static void _EnterBattle(engine::Handle<AlertFight> dialog, Protocal::battle_enter_req tt);
    static void _EnterBattle2(engine::Handle<AlertFight> dialog, Protocal::battle_enter_req tt);

    // A room number typed as decimal digits (leading zeros allowed) that fits in 32 bits; nothing else.
    static std::optional<uint32_t> ParseRoomNumber(std::string_view text);
    // The fight-data type of an entry: 3 for a master entry, 2 while the random-arena page is shown, else
    // the dialog's mode.
    static uint32_t FightDataType(uint32_t entryType, bool randomArenaShown, uint32_t pvType);
    // "fighting" of a battle of that fight-data type: 2 to 5, or nothing for a type above 3.
    static std::optional<int> FightingOf(uint32_t fightDataType);
    // The toast text of an entry-data error (49), empty for one without; and the entry-answer result's
    // (23) toast text, empty for one without.
    static std::string FightDataErrorText(uint32_t error);
    static std::string EnterResultText(uint32_t result);
    // The toast when the chosen battle server was full and no other one has room.
    static constexpr const char* kNoRoomText = "战斗服务器繁忙，请稍后再试";
    // An entry answered "full" this many times ends with kNoRoomText.
    static constexpr int kFullRounds = 3;
    // The text a room invitation carries: the typed one, or, when the word filter found a word in it, the
    // filtered one (special characters removed, the words starred).
    static std::string InvitationText(std::string_view typed);

    // The answers of one request.
    static void OnFightData(engine::Handle<AlertFight> dialog, uint32_t type, uint32_t roomNumber,
                            Protocal::fight_enter_data_req::res res);

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

public:
    // A created room: announced in the world chat while that page is shown, else its number shown on the
    // waiting panel.
    void Announce(uint32_t room_num);

private:
    void OnTeamToggle(int team, bool on);
    bool wired_ = false;
};

class AlertFightType : public engine::SingleInstance<AlertFightType> {
public:
    // Objects carrying an AlertFight: 0 versus, 1 co-op.
    std::vector<engine::GameObject*> Alerts;
    // The fight data of the battle being entered or replayed (data.type 0 before any entry).
    Protocal::fight_enter_data_req::res edatas;

    // The dialog of Alerts[i], or null.
    AlertFight* Dialog(size_t i) const;
};
