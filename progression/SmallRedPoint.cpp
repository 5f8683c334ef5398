/*
 * Makes six badge objects under its own game object and switches them by a type number. SetRP,
 * Shown and Count share Badge, so the link from number to object is kept in one place. Before
 * awake has run the pointers are null: SetRP then does nothing, Shown gives false and Count gives
 * an empty string.
 */
#include "progression/SmallRedPoint.h"

#include "engine/ui/text.h"
#include "ui/common/Widgets.h"

void SmallRedPoint::awake() {
    engine::SingleInstance<SmallRedPoint>::awake();
    auto badge = [this](const char* name, bool counted) {
        engine::GameObject* b = widgets::rect(game_object(), name, {40, 40});
        // SetRP and Count look for the text in the badge's first child, so nothing may be added to
        // a counted badge before it.
        if (counted) widgets::text(b, "count", "", {40, 40});
        b->set_active(false);
        return b;
    };
    mTaskRP = badge("mTaskRP", true);
    mZzBoxRP = badge("mZzBoxRP", false);
    mMenuBtnRP = badge("mMenuBtnRP", true);
    mSpecialActiveQiandaoBtnRp = badge("mSpecialActiveQiandaoBtnRp", true);
    mAchievementRP = badge("mAchievementRP", true);
    mSecialActiveRP = badge("mSecialActiveRP", true);
}

engine::GameObject* SmallRedPoint::Badge(int type) const {
    switch (type) {
        case 1: return mTaskRP;
        case 2: return mZzBoxRP;
        case 3: return mMenuBtnRP;
        case 4: return mSpecialActiveQiandaoBtnRp;
        case 5: return mAchievementRP;
        case 6: return mSecialActiveRP;
        default: return nullptr;
    }
}

void SmallRedPoint::SetRP(int type, bool Check, int num) {
    engine::GameObject* b = Badge(type);
    if (!b || !b->alive()) return;
    // The seed chest ignores num: SetRP(2, true, 0) shows its badge, while SetRP(1, true, 0) hides
    // the task one.
    if (type == 2) {
        b->set_active(Check);
        return;
    }
    if (num == 0) {
        b->set_active(false);
        return;
    }
    b->set_active(Check);
    if (Check && b->child_count() > 0)
        if (auto* text = b->child(0)->get_component<engine::ui::Text>()) text->set_text(std::to_string(num));
}

bool SmallRedPoint::Shown(int type) const {
    engine::GameObject* b = Badge(type);
    return b && b->alive() && b->active_self();
}

std::string SmallRedPoint::Count(int type) const {
    engine::GameObject* b = Badge(type);
    if (!b || b->child_count() == 0) return {};
    auto* text = b->child(0)->get_component<engine::ui::Text>();
    return text ? text->text() : std::string();
}
