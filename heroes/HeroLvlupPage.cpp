/*
 * Shows what a hero gained by a level: up to three rows, each with the value before and the gain.
 * awake() builds the popup and its rows once, Set() fills them from the hero's record and skills
 * for each showing, and StackRows() then closes the gaps left by hidden rows. Closing only
 * deactivates the page, so the same widgets serve the next Set(). A second, smaller page at the
 * end has just a close button.
 */
#include "heroes/HeroLvlupPage.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/data/HeroSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;

namespace {

// Null and dead objects are skipped, so callers can pass a row without testing it first.
void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

void set_text(engine::ui::Text* t, const std::string& text) {
    if (t && t->alive()) t->set_text(text);
}

// Goes through the detail page's parser, so both pages read a rule's numbers alike.
float to_float(const std::string& s) { return UIHeroDetail::RuleNumber(s); }
}  // namespace

// Members that are already set are kept and only the missing ones are built, but the listeners at
// the end are added either way.
void HeroLvlupPage::awake() {
    engine::SingleInstance<HeroLvlupPage>::awake();
    GameObject* root = game_object();
    // A popup of its own above the detail page: the dim behind is the backdrop, a kit panel the body, so
    // nothing of the detail page shows through.
    if (!popup_.root) popup_ = kit::make_popup(root, kSortOrder);
    if (!Bg) Bg = popup_.dim->game_object();
    kit::PanelOptions keep_open;
    // The panel's close button is wired below to hide the whole page, so the panel is not left to
    // hide by itself.
    keep_open.close_hides = false;
    kit::Panel panel = kit::panel(root, "panel", "升级", kPanelSize, {}, keep_open);
    GameObject* body = panel.root;
    if (!mSlot) mSlot = UIHeroSlot::Make(body, "mSlot", {180, 240}, {0, 195}, UIHeroSlot::kStays, 0);
    // One stat row: the row strip, the icon at the left, the name, the value before and the gain.
    struct Row {
        GameObject* group;
        engine::ui::Image* icon;
        engine::ui::Text* name;
        engine::ui::Text *num, *add;
    };
    // The strip takes the group name and its children take the prefix: "mFir" gives mFir_icon,
    // mFir_name, mFir_num and mFir_num_add. The y given here is only a starting place, since
    // StackRows() moves the shown rows.
    auto row = [&](const char* prefix, const char* group_name, float y) {
        engine::ui::Image* strip = widgets::image(body, group_name, kRowSize, {0, y});
        strip->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::pictures::kRow));
        GameObject* g = strip->game_object();
        const std::string p = prefix;
        Row r{g, widgets::image(g, p + "_icon", {80, 80}, {-330, 0}),
              kit::label(g, p + "_name", "", {260, 90}, {-140, 0}, kit::kBodySize, false),
              kit::label(g, p + "_num", "", {170, 90}, {110, 0}, kit::kBodySize, false),
              kit::label(g, p + "_num_add", "", {160, 90}, {290, 0}, kit::kBodySize, false)};
        r.name->set_alignment(engine::ui::Alignment::MiddleLeft);
        r.add->set_color(kit::palette::kLeaf);
        return r;
    };
    if (!mFirstGroup) {
        const Row r = row("mFir", "mFirstGroup", 0);
        mFirstGroup = r.group, mFir_icon = r.icon, mFir_name = r.name, mFir_num = r.num, mFir_num_add = r.add;
    }
    if (!mSecondGroup) {
        const Row r = row("mSec", "mSecondGroup", -125);
        mSecondGroup = r.group, mSec_icon = r.icon, mSec_name = r.name, mSec_num = r.num, mSec_num_add = r.add;
    }
    if (!mThirdGroup) {
        // The attack interval: a timer for its icon; its numbers carry their unit.
        const Row r = row("mThird", "mThirdGroup", -250);
        r.icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("timer")));
        mThirdGroup = r.group, mThird_num = r.num, mThird_num_add = r.add;
    }
    if (!CloseBtn)
        CloseBtn = kit::labelled_button(body, "CloseBtn", "确定", {360, 110}, {0, 110 - kPanelSize.y / 2}).button;
    // One handler serves the main button, the panel's close button and the backdrop. It
    // deactivates the page object, not just the panel, so the dim does not stay behind.
    const auto close = [this] { game_object()->set_active(false); };
    CloseBtn->on_click().add_listener(close);
    if (panel.close) panel.close->on_click().add_listener(close);
    TouchDownEL::get(Bg)->onClick = close;
}

// Fills one row from a skill's rule parts: parts[0] picks plain or percent, parts[1] is the base
// and parts[2] the change per level. The row itself is not passed in but found as the parent of
// the name label, so the label must stay a direct child of its strip.
void HeroLvlupPage::SetSkills(const SkillsSD::Record& skill_sd, const Protocal::hero_pd& hero, engine::ui::Text* name,
                              engine::ui::Image* icon, engine::ui::Text* num, engine::ui::Text* num_add) {
    if (name && name->alive())
        if (ModifyLanguage* lg = ModifyLanguage::get(name->game_object())) lg->SetLG(skill_sd.name);
    if (icon && icon->alive()) icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(skill_sd.icon));
    const std::vector<std::string> parts = skill_sd.AshowParts();
    // Fewer than three parts count as no change per level, which hides the row. Past that return,
    // parts[0] to parts[2] are known to exist.
    const float per = parts.size() >= 3 ? to_float(parts[2]) : 0.0f;
    GameObject* row = name && name->alive() ? name->game_object()->parent() : nullptr;
    if (per == 0) {
        shown(row, false);
        return;
    }
    shown(row, true);
    // The hero already has its new level and the base belongs to level 1, so the value before the
    // gain is lvl - 2 steps up. At level 5 with base 10 and 2 per level, the row shows 16 and +2.
    // The subtraction is done in float, so level 1 gives -1 rather than wrapping.
    const float steps = float(hero.lvl) - 2;
    const float base = to_float(parts[1]);
    if (parts[0] == "1") {
        set_text(num, UIHeroDetail::Num(base + per * steps));
        // A negative change brings its own minus sign in the text, so only the plus has to be
        // added.
        set_text(num_add, (per < 0 ? "" : "+") + parts[2]);
    } else if (parts[0] == "2") {
        // Percent rules are stored as fractions: base 0.5 and 0.05 per level at level 4 give 60%
        // and +5%. The sign is written separately, hence the fabs.
        set_text(num, UIHeroDetail::Num(base * 100 + per * steps * 100) + "%");
        set_text(num_add, std::string(per > 0 ? "+" : "-") + UIHeroDetail::Num(std::fabs(per) * 100) + "%");
    }
}

// Opens the page for a hero whose level has already been raised. The popup and the card are
// updated even when the hero has no record; the rows are then left as they were.
void HeroLvlupPage::Set(const Protocal::hero_pd& hero) {
    // The table is keyed by int, so an id above INT_MAX is treated as not found instead of being
    // converted to a wrong key.
    const HeroSD::Record* found = HeroSD::inst && hero.sid <= uint32_t(INT_MAX) ? HeroSD::inst->find(int(hero.sid)) : nullptr;
    // Above whatever page is open (the detail page), shown.
    kit::open_popup(popup_, UIHeroDetail::inst ? UIHeroDetail::inst->game_object() : nullptr);
    if (!popup_.root) game_object()->set_active(true);
    if (mSlot && mSlot->alive()) mSlot->SetData(std::optional<Protocal::hero_pd>(hero));
    if (!found) return;
    const HeroSD::Record record = *found;
    const float steps = float(hero.lvl) - 2;
    // Gives null for a missing slot, an absent skill table or an unknown skill, so callers need a
    // single test.
    auto skill = [&record](size_t i) -> const SkillsSD::Record* {
        return i < record.skills.size() && SkillsSD::inst ? SkillsSD::inst->find(record.skills[i]) : nullptr;
    };

    if (record.atk_lf != 0) shown(mFirstGroup, true);
    if (const SkillsSD::Record* first = skill(0)) SetSkills(*first, hero, mFir_name, mFir_icon, mFir_num, mFir_num_add);
    // Attack growth replaces the numbers the skill wrote but keeps its name and icon, so this has
    // to come after SetSkills(). Attack 100 with growth 12 at level 5 gives 136 and +12.
    if (record.atk_lf != 0) {
        set_text(mFir_num, UIHeroDetail::Num(float(record.atk) + record.atk_lf * steps));
        set_text(mFir_num_add, "+" + UIHeroDetail::Num(record.atk_lf));
    }

    const SkillsSD::Record* second = skill(1);
    const std::vector<std::string> parts = second ? second->AshowParts() : std::vector<std::string>{};
    // Stricter than SetSkills(), which accepts three parts or more: this row needs exactly four.
    // The size is tested before parts[2] is read, and a missing skill leaves the list empty.
    if (!second || parts.size() != 4 || to_float(parts[2]) == 0) {
        shown(mSecondGroup, false);
    } else {
        shown(mSecondGroup, true);
        SetSkills(*second, hero, mSec_name, mSec_icon, mSec_num, mSec_num_add);
    }

    // The interval shrinks as the level rises, so growth is subtracted and the gain carries a
    // minus: 1.5 with 0.1 per level at level 5 gives 1.2s and -0.1s.
    if (record.atki_lf != 0) {
        shown(mThirdGroup, true);
        set_text(mThird_num, UIHeroDetail::Num(record.atki - record.atki_lf * steps) + "s");
        set_text(mThird_num_add, "-" + UIHeroDetail::Num(record.atki_lf) + "s");
    } else {
        shown(mThirdGroup, false);
    }
    // Must come last, because it places rows by the visibility decided above.
    StackRows();
}

// Tests each row's own active flag, so the result does not depend on whether the page around it is
// showing.
void HeroLvlupPage::StackRows() {
    std::vector<GameObject*> rows;
    for (GameObject* g : {mFirstGroup, mSecondGroup, mThirdGroup})
        if (g && g->alive() && g->active_self()) rows.push_back(g);
    // The shown rows one under the other, centred between the card and the main action.
    const float step = kRowSize.y + 15;
    // The first row starts half the stack's height above the centre. With a step of 100, three
    // rows sit at +100, 0 and -100 from it, and two at +50 and -50. The test for an empty list
    // keeps the unsigned size() - 1 from wrapping.
    float y = kRowsCentreY + step * float(rows.size() > 0 ? rows.size() - 1 : 0) / 2;
    for (GameObject* g : rows) {
        if (auto* rect = g->get_component<engine::ui::RectTransform>()) rect->set_anchored_position({0, y});
        y -= step;
    }
}

// Uses a close button that is already set, or builds one without a caption, and hooks it to
// ClosePage() in both cases.
void Heromessage::awake() {
    engine::SingleInstance<Heromessage>::awake();
    if (!CloseBtn) CloseBtn = widgets::button(game_object(), "CloseBtn", "", {90, 90}, {400, 400});
    CloseBtn->on_click().add_listener([this] { ClosePage(); });
}

// The object is kept, so activating it again brings the page back with its listener in place.
void Heromessage::ClosePage() { game_object()->set_active(false); }
