// The reward panel of the versus and random-arena settlement: the own side of the face-off (name, team,
// win rate, trophy line) and, after a versus win, the reward breakdown, the chest won and the OK button.
// It sits inside the settlement page UIjiesuan.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/single_instance.h"
#include "match/Settlement.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class UIHeroSlot;

class UIVictory : public engine::SingleInstance<UIVictory> {
public:
    engine::ui::Text* mName = nullptr;
    engine::ui::Text* mJingdu = nullptr;
    engine::ui::Text* mExp = nullptr;
    engine::ui::Text* mlnum = nullptr;
    engine::ui::Text *mExp_base = nullptr, *mExp_keep = nullptr, *mExp_ad = nullptr, *mAllExp = nullptr;
    engine::ui::Text *mCoin_base = nullptr, *mCoin_keep = nullptr, *mCoin_ad = nullptr, *mAllcoins = nullptr;
    engine::ui::Text *mDiamond = nullptr, *mDiamond_ad = nullptr;
    engine::GameObject* mMidleData = nullptr;
    // The own block (its rank icon and outcome marks are the settlement page's).
    settlement::PlayerBlock mOwn;
    // Five hero cards, each with its level text.
    std::array<UIHeroSlot*, 5> Slot{};
    std::array<engine::ui::Text*, 5> SlotLvl{};
    engine::ui::Button* btnSure = nullptr;
    // The chest block (child 0 the chest's name, child 1 the parent of its model) and the no-chest block.
    engine::GameObject* mBaoxiang = nullptr;
    engine::GameObject* mBaoxiangNull = nullptr;
    engine::Handle<engine::GameObject> BaoxiangModel;

    // True while the result on the page comes from a replay: closing the page then flies no coins.
    bool Looking_LG = false;
    // The own player record of a restored battle, the result shown, and the chest won (its kind).
    std::optional<Protocal::battle_restore_req::res::player> mSelf;
    std::optional<Protocal::battle_result_nt> mResult;
    bool mHasBox = false;
    uint32_t mBoxSid = 0;
    bool OpenTBox = false;
    bool mShowTbox = false;
    int baseExp = 0, allExp = 0, allCoins = 0;
    std::array<Protocal::hero_pd, 5> mSlotsData{};

    // The own name and team from the fight data, and from a restore (the login player's record).
    void SetData(const Protocal::fight_enter_data_req::res& res);
    void SetData(const Protocal::battle_restore_req::res& res);
    // The own side and the reward breakdown from a result.
    void SetData(const Protocal::battle_result_nt& res);
    // The chest won by the battle (63).
    void GetBox(const Protocal::fight_result_save::res& res);
    // After continue on a win: the chest block, the no-chest block or neither.
    void SetTBoxShow();
    // The OK button: back to the lobby.
    void OnSure();

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;

private:
    void ShowTeam(const std::array<Protocal::fight_enter_datas::hero_s, 5>& heros);
};
