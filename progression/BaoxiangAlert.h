// The chest reveal: it takes over the screen when a chest was opened (the open answer 127 through the
// lobby, or a card pool's cards through the chest dialog) and shows the contents one item a tap, hero
// cards first, then the coins, then the keys (no coins or keys for a card pool); after the last item a
// summary lists everything, and the next tap closes the reveal and hands the new cards to the hero
// collection. A player who has once revealed a chest tap by tap is offered "open all"; opening the seed
// chest all at once ends with an offer to open the next one while 40 co-op points remain.
//
// Taps count only 1.5 s after the previous step, the open-next button 0.7 s after it (frame time).
//
// The chest's particle effect sparkles over the chest, following it, from the moment the reveal shows;
// a tap that brings the next item stops and hides it, and 0.8 s later it shows and plays again. Closing
// the reveal stops it, and a replay still pending then is dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/protocol/HeroMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "ui/kit/Kit.h"

class UIHeroSlot;
class UIParticleBurst;

namespace engine {
class ParticleSystem;
}

class BaoxiangAlert : public engine::SingleInstance<BaoxiangAlert> {
public:
    static constexpr float kTapGap = 1.5f;
    static constexpr float kNextGap = 0.7f;
    static constexpr int kSeedPoints = 40;
    // After a tap, the effect plays again this much later; one cycle of the effect (it loops).
    static constexpr float kEffectDelay = 0.8f;
    static constexpr float kEffectCycle = 1.2f;
    // The store key (after the login player id) that offers the open-all button.
    static constexpr const char* kOpenAllMarker = "onclick_right";

    // One summary item as shown.
    struct Item {
        bool hero = false;
        uint32_t sid = 0;   // the hero of a hero item
        std::string name;   // the name of a coin or key item
        std::string count;  // "X" + the amount
    };

    // The lobby slot whose chest is opened (set by the slot's tap).
    int TboxIndex = 0;
    // The result on show.
    std::optional<Protocal::tbox_open_new_req::res> mResult;

    // The views.
    engine::GameObject* mBg = nullptr;  // the full-screen tap area
    engine::ui::Button* mBgButton = nullptr;
    engine::GameObject* mBaoxiangPoint = nullptr;
    engine::Handle<engine::GameObject> Model;
    engine::ParticleSystem* mEffect_box = nullptr;  // the chest's particle effect
    UIParticleBurst* mEffectView = nullptr;         // how it shows on the reveal's canvas
    engine::GameObject* mCardArea = nullptr;
    UIHeroSlot* mSlotdata = nullptr;
    engine::ui::Image* mItemIcon = nullptr;
    engine::ui::Text* mItemName = nullptr;
    engine::ui::Text* mItemDesc = nullptr;
    engine::ui::Text* CardsAddShow = nullptr;
    kit::Counter HeroCounts;
    engine::ui::Text* mTitle = nullptr;
    std::vector<engine::GameObject*> targetpoints;  // the two summary rows
    kit::LabelButton Btn_;                          // open all
    kit::LabelButton openNext;
    engine::ui::Text* openNexttxt = nullptr;
    std::string name_key;

    // The reveal's state.
    std::vector<Protocal::tbox_reward::hero> mHeros;
    std::vector<Protocal::hero_pd> heros;
    std::vector<uint32_t> AllheroSid, alrewardheroCards;
    std::vector<engine::GameObject*> showHeros;
    std::vector<Item> mSummary;
    float rowSpacing[2] = {0, 0};
    int touchcounts = 0;
    int mAllHeroCounts = 0;
    int mHaveKeyOrCoin = 1;
    uint32_t mCoinCount = 0, mKeyCount = 0;
    bool ShopCardPool = false;
    bool OnclickEnd = false;
    float t = 0;
    uint32_t mFromPage = 0, from = 0;
    // What the big card shows now: "X" + gain, the items still to come.
    std::string mCardsText;
    int mCountShown = 0;

    void OnOpenResult(const Protocal::tbox_open_new_req::res& result, bool cardpool);
    void ShowRewardsMoveOut(bool move);
    // A tap on the tap area; true when it was taken (the tap gate had passed).
    bool OnTap();
    void OpenAll();
    // The open-next button; true when it sent 126.
    bool OnOpenNext();
    // The number of items of the chest on show.
    [[nodiscard]] int ItemCount() const;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void Build();
    void Take(const Protocal::tbox_open_new_req::res& result);
    void Step();
    void HeroStep();
    void ResourceStep();
    void Summary();
    void ClearSummary();
    void Close();
    bool PlaceModel();
    void CardSoundLater();
    void ShowEffect(bool on);
};
