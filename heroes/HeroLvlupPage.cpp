#include "heroes/HeroLvlupPage.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/data/HeroSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"

using engine::GameObject;

namespace {

void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

void set_text(engine::ui::Text* t, const std::string& text) {
    if (t && t->alive()) t->set_text(text);
}

float to_float(const std::string& s) { return UIHeroDetail::RuleNumber(s); }


}  // namespace

void HeroLvlupPage::awake() {
    engine::SingleInstance<HeroLvlupPage>::awake();
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 35);
    if (!Bg) {
        Bg = widgets::stretch(root, "Bg");
        Bg->add_component<engine::ui::Image>()->set_color({0, 0, 0, 0.6f});
    }
    if (!mSlot) mSlot = UIHeroSlot::Make(root, "mSlot", {180, 240}, {0, 350}, UIHeroSlot::kStays, 0);
    auto group = [&](const char* name, float y) {
        GameObject* g = widgets::rect(root, name, {800, 100}, {0, y});
        return g;
    };
    if (!mFirstGroup) {
        mFirstGroup = group("mFirstGroup", 100);
        mFir_icon = widgets::image(mFirstGroup, "mFir_icon", {70, 70}, {-330, 0});
        mFir_name = widgets::text(mFirstGroup, "mFir_name", "", {300, 60}, {-120, 0}, 30);
        mFir_num = widgets::text(mFirstGroup, "mFir_num", "", {160, 60}, {120, 0}, 30);
        mFir_num_add = widgets::text(mFirstGroup, "mFir_num_add", "", {160, 60}, {290, 0}, 30);
    }
    if (!mSecondGroup) {
        mSecondGroup = group("mSecondGroup", -20);
        mSec_icon = widgets::image(mSecondGroup, "mSec_icon", {70, 70}, {-330, 0});
        mSec_name = widgets::text(mSecondGroup, "mSec_name", "", {300, 60}, {-120, 0}, 30);
        mSec_num = widgets::text(mSecondGroup, "mSec_num", "", {160, 60}, {120, 0}, 30);
        mSec_num_add = widgets::text(mSecondGroup, "mSec_num_add", "", {160, 60}, {290, 0}, 30);
    }
    if (!mThirdGroup) {
        mThirdGroup = group("mThirdGroup", -140);
        mThird_num = widgets::text(mThirdGroup, "mThird_num", "", {160, 60}, {120, 0}, 30);
        mThird_num_add = widgets::text(mThirdGroup, "mThird_num_add", "", {160, 60}, {290, 0}, 30);
    }
    if (!CloseBtn) CloseBtn = widgets::button(root, "CloseBtn", "确定", {260, 100}, {0, -320});
    CloseBtn->on_click().add_listener([this] { game_object()->set_active(false); });
    TouchDownEL::get(Bg)->onClick = [this] { game_object()->set_active(false); };
}

void HeroLvlupPage::SetSkills(const SkillsSD::Record& skill_sd, const Protocal::hero_pd& hero, engine::ui::Text* name,
                              engine::ui::Image* icon, engine::ui::Text* num, engine::ui::Text* num_add) {
    if (name && name->alive())
        if (ModifyLanguage* lg = ModifyLanguage::get(name->game_object())) lg->SetLG(skill_sd.name);
    if (icon && icon->alive()) icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(skill_sd.icon));
    const std::vector<std::string> parts = skill_sd.AshowParts();
    const float per = parts.size() >= 3 ? to_float(parts[2]) : 0.0f;
    GameObject* row = name && name->alive() ? name->game_object()->parent() : nullptr;
    if (per == 0) {
        shown(row, false);
        return;
    }
    shown(row, true);
    const float steps = float(hero.lvl) - 2;
    const float base = to_float(parts[1]);
    if (parts[0] == "1") {
        set_text(num, UIHeroDetail::Num(base + per * steps));
        set_text(num_add, (per < 0 ? "" : "+") + parts[2]);
    } else if (parts[0] == "2") {
        set_text(num, UIHeroDetail::Num(base * 100 + per * steps * 100) + "%");
        set_text(num_add, std::string(per > 0 ? "+" : "-") + UIHeroDetail::Num(std::fabs(per) * 100) + "%");
    }
}

void HeroLvlupPage::Set(const Protocal::hero_pd& hero) {
    const HeroSD::Record* found = HeroSD::inst && hero.sid <= uint32_t(INT_MAX) ? HeroSD::inst->find(int(hero.sid)) : nullptr;
    game_object()->set_active(true);
    if (mSlot && mSlot->alive()) mSlot->SetData(std::optional<Protocal::hero_pd>(hero));
    if (!found) return;
    const HeroSD::Record record = *found;
    const float steps = float(hero.lvl) - 2;
    auto skill = [&record](size_t i) -> const SkillsSD::Record* {
        return i < record.skills.size() && SkillsSD::inst ? SkillsSD::inst->find(record.skills[i]) : nullptr;
    };

    if (record.atk_lf != 0) shown(mFirstGroup, true);
    if (const SkillsSD::Record* first = skill(0)) SetSkills(*first, hero, mFir_name, mFir_icon, mFir_num, mFir_num_add);
    if (record.atk_lf != 0) {
        set_text(mFir_num, UIHeroDetail::Num(float(record.atk) + record.atk_lf * steps));
        set_text(mFir_num_add, "+" + UIHeroDetail::Num(record.atk_lf));
    }

    const SkillsSD::Record* second = skill(1);
    const std::vector<std::string> parts = second ? second->AshowParts() : std::vector<std::string>{};
    if (!second || parts.size() != 4 || to_float(parts[2]) == 0) {
        shown(mSecondGroup, false);
    } else {
        shown(mSecondGroup, true);
        SetSkills(*second, hero, mSec_name, mSec_icon, mSec_num, mSec_num_add);
    }

    if (record.atki_lf != 0) {
        shown(mThirdGroup, true);
        set_text(mThird_num, UIHeroDetail::Num(record.atki - record.atki_lf * steps) + "s");
        set_text(mThird_num_add, "-" + UIHeroDetail::Num(record.atki_lf) + "s");
    } else {
        shown(mThirdGroup, false);
    }
}

void Heromessage::awake() {
    engine::SingleInstance<Heromessage>::awake();
    if (!CloseBtn) CloseBtn = widgets::button(game_object(), "CloseBtn", "", {90, 90}, {400, 400});
    CloseBtn->on_click().add_listener([this] { ClosePage(); });
}

void Heromessage::ClosePage() { game_object()->set_active(false); }
