// The settlement page of versus and random-arena battles: the face-off of the two players, the continue
// button and the rewarded-ad bonus button. The reward panel UIVictory sits inside it. Shown and hidden as
// an object.
//
// Only live results change the wallet and the counters: a result shown from a replay (Review true) sets
// no diamonds, and the reward panel then flies no coins.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/resources.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class NetSession;
class ByteStream;
class UIHeroSlot;

class UIjiesuan : public engine::SingleInstance<UIjiesuan> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    static constexpr engine::Vec2 h_adPos{-252, -730};
    static constexpr engine::Vec2 n_adPos{0, -730};
    static constexpr int kAdBonus = 40;
    static constexpr int kAdAlwaysUpToExp = 600;

    // The continue button and the ad-bonus button (child 0 its caption, child 1 the after-a-loss mark).
    engine::ui::Button* btnFirst = nullptr;
    engine::ui::Button* btn_ad = nullptr;
    engine::ui::Text* btn_adCaption = nullptr;
    engine::GameObject* btn_adMark = nullptr;  // shown after a loss
    engine::GameObject* mEnemyWinIcon = nullptr;
    engine::GameObject* mEnemyLoseIcon = nullptr;
    engine::GameObject* mMineWinIcon = nullptr;
    engine::GameObject* mMineLoseIcon = nullptr;
    engine::GameObject* mVSicon = nullptr;
    engine::GameObject* mEnemyData = nullptr;
    engine::ui::Image* mExpIcon = nullptr;
    engine::ui::Image* eExpIcon = nullptr;
    engine::ui::Text* mEnemyName = nullptr;
    engine::ui::Text* mEnemyJindu = nullptr;
    engine::ui::Text* mEnemyExp = nullptr;
    std::array<UIHeroSlot*, 5> mEnemyslot{};
    SpriteRef failsprite, scuccessSprite;

    // The last result given to the page (all zero before the first), the same kept as given, and whether
    // it came from a replay.
    Protocal::battle_result_nt mRes;
    std::optional<Protocal::battle_result_nt> mResult;
    bool mReview = false;
    // Where the reward panel sits while the face-off shows.
    engine::Vec3 UIVictoryorgins{};
    // The last ad bonus granted ("双倍奖杯" or "不扣奖杯"), empty before the first.
    std::string cur_adbtn_content;
    std::string eName;
    std::array<Protocal::hero_pd, 5> eSlotsData{};

    // The opponent from the battle entry, and from a restore (the player that is not the login player).
    void SetData(const Protocal::battle_enter_req::res& res);
    void SetData(const Protocal::battle_restore_req::res& res);
    // The face-off from a result; Review: the result comes from a replay.
    void SetData(const Protocal::battle_result_nt& tRes, bool Review);
    // Shows the ad button (the continue button beside it) when the player has at most 600 trophies or a
    // fresh draw from 0 to 99 is below 50; otherwise hides it (the continue button alone in the middle).
    void ShowAdBtn();
    void ChangeAdbtn(bool fail);
    void NameEnenmy(const std::string& a);
    // Whether ShowAdBtn shows the button for these trophies and draw.
    static bool AdButtonShown(int exp, int draw);
    // The win rate "0%" or the truncated wins x 100 / battles followed by "%".
    static std::string WinRate(uint32_t wins, uint32_t battles);

    // The continue button and the ad button's actions.
    void OnContinue();
    void OnAdButton();
    // The ad-bonus answer 223.
    void OnAdBonus(const Over_ad& res);

protected:
    void awake() override;
    void start() override;
    void on_enable() override;

private:
    // The shared road back to the lobby of every outcome.
    void BackToLobby();
    void ShowArena();
    void place_continue(engine::Vec2 pos);
    engine::GameObject* panel_ = nullptr;
};
