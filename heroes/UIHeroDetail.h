// The hero detail page: the hero's model, quality, attack, attack interval, attack and target type, up to
// two skills with their numbers at the hero's level and their gain per level, the global crit gain of the
// next level, and the level-up button. Holding the stats shows the growth preview instead. It sends the
// level-up request (122) and handles its answer (123).
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/single_instance.h"
#include "core/data/HeroSD.h"
#include "core/data/SkillsSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/types.h"

class UIHeroSlot;

class UIHeroDetail : public engine::SingleInstance<UIHeroDetail> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;
    using hero_pd = Protocal::hero_pd;

    static constexpr int kUiLayer = 5;
    // The page's canvas order when opened from the hero tab; opened over the battle it goes higher.
    static constexpr int kBaseOrder = 30;

    // One skill row: its name, icon and value elements (each with a placeholder first child), its gain text
    // and its background (child 0 follows the background, child 4 is the gain marker).
    struct SkillRow {
        engine::ui::Text* name = nullptr;
        engine::ui::Image* icon = nullptr;
        engine::ui::Text* value = nullptr;
        engine::ui::Text* add = nullptr;
        engine::ui::Image* bg = nullptr;
    };

    engine::ui::Button* btnUse = nullptr;
    engine::ui::Button* btnUpgrade = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Text *heroAtktype = nullptr, *heroAttack = nullptr, *heroAtk_lf = nullptr, *heroAtkSpeed = nullptr,
                     *heroAtki_lf = nullptr, *heroTargetType = nullptr, *heroDesc = nullptr, *heroQuality = nullptr,
                     *needGradeupCoins = nullptr, *ShengjiJiangli = nullptr;
    engine::ui::Image* heroAtkBg = nullptr;
    engine::ui::Image* heroAtkSpeedBg = nullptr;
    SkillRow mSkill1, mSkill2;

    // The object with the page's own hero card, and the card that opened the page.
    engine::Handle<engine::GameObject> mtSlot;
    engine::Handle<UIHeroSlot> mCurrentSlot;
    engine::GameObject* mPressPage = nullptr;
    engine::GameObject* mTiptext = nullptr;
    engine::Handle<engine::GameObject> downPage;
    // Whether downPage belongs on screen for this opening.
    bool OpenDownPage = false;
    engine::GameObject* mModelTransform = nullptr;
    engine::Handle<engine::GameObject> PlantModel;

    // The hero shown, and its level and cards when the opener gave them.
    std::optional<HeroSD::Record> r;
    std::optional<hero_pd> GrowupData;

    SpriteRef BlueBg, GreenBg, PurpleBg, icon_BlueBg, icon_GreenBg, icon_PurpleBg;
    // The gain marker: entry 0 normal, entry 1 preview.
    std::vector<SpriteRef> MirrorColor;
    // Colours by quality, 1 first.
    std::vector<engine::ui::Color> QualitiyColors;

    // Fills the page; without pd level-1 numbers, and the level-up button and the crit gain stay as they were.
    void SetData(std::optional<hero_pd> pd, const HeroSD::Record& sd);
    static std::string Quality(int num);
    static std::string TargetType(int num);
    // The colour of quality num, the index clamped to the list (white without colours).
    engine::ui::Color QualityColor(int num) const {
        if (QualitiyColors.empty()) return engine::ui::Color::white();
        const int last = static_cast<int>(QualitiyColors.size()) - 1;
        return QualitiyColors[size_t(std::clamp(num - 1, 0, last))];
    }
    void ChangeDownPageHideorShow(bool a) { OpenDownPage = a; }
    // The page's own card (on mtSlot), or null.
    UIHeroSlot* Card() const;
    // The level-up price shown on the page.
    void ShowPrice(int coins);

    // The growth preview while the stats are held, and back on release.
    void OnPress();
    void OnRelease();
    void OnUpgrade();
    void OnUse();
    // The level-up answer.
    void OnLevelUp(const Protocal::game_hero_lvlup_req::response& res);

    // The general decimal form of a 32-bit float (at most 7 significant digits, no trailing zeros).
    static std::string Num(float v);
    // A number of a skill's display rule; 0 for a text that is none.
    static float RuleNumber(const std::string& text);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void Build();
    void ShowModel(const HeroSD::Record& sd);
    void SetSkillRows(const HeroSD::Record& sd, uint32_t lvl);
    void ShowSkill(SkillRow& row, bool second, const SkillsSD::Record* s, uint32_t lvl);
    void EmptyRow(SkillRow& row);
    void FullRow(SkillRow& row);
    void NoSecondSkill(SkillRow& row);
    void ValueDisplay(int kind, const std::vector<std::string>& parts, SkillRow& row, uint32_t lvl);
    void GainDisplay(engine::ui::Text* text, float g, engine::ui::Image* bg, const SpriteRef& pic, const SpriteRef& icon,
                     int type, size_t marker);
    void Background(engine::ui::Image* bg, const SpriteRef& pic, const SpriteRef& icon, int marker);
    void PreviewRow(SkillRow& row, const SkillsSD::Record* s);

    NetSession::Listener mLevelUpAnswer;
};
