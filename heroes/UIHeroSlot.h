// The hero card: a hero's icon, name, quality, class, level and card progress, its red point, and what a
// tap on it does, chosen by its type.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/data/HeroSD.h"
#include "core/protocol/LoginMsg.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

class UIHeroSlot : public engine::Component {
public:
    // Card types. Other values behave like 0: level shown, taps ignored.
    enum Type {
        kTeam = 1,            // team card of the hero page
        kOwned = 2,           // owned-grid card of the hero page
        kNotOwned = 3,        // not-owned card of the hero page
        kLevelOne = 6,        // always shows "Lv.1"
        kDetail = 7,          // opens the detail page with the player's level and cards
        kSelfSelect = 8,      // picks the hero in the open self-select chest dialog
        kStays = 10,          // stays visible without a hero
        kPreview = 12,        // opens the detail page at level 7 with 1 card
        kRewardStays = 13,    // stays visible without a hero
    };

    static constexpr int kEffects = 4;
    static constexpr double kEffDelay = 1.15;
    static constexpr double kPlaceSoundDelay = 0.35;
    static constexpr double kScrollBackDelay = 0.7;

    // The hero's table record (empty when the card shows no hero) and the growth data shown.
    std::optional<HeroSD::Record> heroStaticDatas;
    std::optional<Protocal::hero_pd> heroGrowupDatas;

    // Set in the card's scene or template; name, level text and label are optional.
    engine::Handle<engine::ui::Image> heroIcon;
    engine::Handle<engine::ui::Text> heroName;
    engine::Handle<engine::ui::Text> heroLvl;
    engine::Handle<engine::ui::Text> quailtyDirc;
    // How far below the card a hero popup opens.
    float mPosYoffset = 0;
    int Types = 0;
    // The card-progress group: first child the slider (its second child's first child carries the bar
    // image), second child the count text.
    engine::Handle<engine::GameObject> mCards;
    // The coin cost of the hero's next level, from the last growth update.
    int mGradeUpCoins = 0;
    engine::Handle<engine::ui::Image> HeroSlotType;
    engine::Handle<engine::GameObject> mSlotEffectPoint;
    // The card's own instances of the two quality effect sets, element i for quality i + 1.
    std::array<engine::Handle<engine::GameObject>, kEffects> SlotBg_effect{};
    std::array<engine::Handle<engine::GameObject>, kEffects> SlotBg2_effect{};
    engine::Handle<engine::GameObject> mCurrentEffct;
    bool NeedSlotEff = false;
    bool NeedSlotEff2 = false;
    bool NeesllotEff2Invike = false;
    engine::Handle<engine::GameObject> mNewTip;
    engine::Handle<engine::GameObject> RedPoint;

    // Shows a hero's table data; the level text and the card progress keep what they showed.
    void SetData(const HeroSD::Record& hero);
    // Shows a hero's level and cards; nothing clears the growth data (the icon and texts stay).
    void SetData(const std::optional<Protocal::hero_pd>& hero);
    // Redraws the card from its growth data. A hero the table lacks empties and hides the card.
    void UpdateHeroDyncData();
    // Shows or hides the red point; true when the hero can be levelled up now.
    bool RefreshRedPoint();
    static std::string Quality(int num);
    void deleteData();
    // The tutorial makes this team card the target of a team change.
    void XSYD_changehero();

    void Invoke_Eff();
    void InvokeSound();
    void InvokeScrollViewSlider();

    // The press and tap handlers that start() attaches.
    void OnPress();
    void OnTap();

    // The bar's value as last computed (1 at the top level or when no card is needed).
    float BarValue() const { return mBarValue; }
    // The hero's static id, 0 without table data.
    int HeroId() const { return heroStaticDatas ? heroStaticDatas->id : 0; }

    // A card as the card template makes it, below parent: frame image, icon (child 0), name (child 1),
    // level text, quality label, the progress group (slider with its bar image, count text), red point and
    // effect point.
    static UIHeroSlot* Make(engine::GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos, int type,
                            float popup_offset);

protected:
    void start() override;
    void update() override;

private:
    void MakeEffects();
    void ShowEffects(int quality);
    void OpenDetail(const Protocal::hero_pd& record);
    // What the team card does once the server accepted the change it asked for.
    void OnChangeAccepted();
    void ChangeHero();

    float mBarValue = 0;
    bool mEffectsMade = false;
};
