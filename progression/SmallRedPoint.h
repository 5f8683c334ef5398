// The lobby's red-point badges: tasks (1), the seed chest (2, no count), the more-menu (3), the sign-in
// button (4), achievements (5) and the activity tab (6). Badges with a count show it in their first child.
#pragma once

#include <array>
#include <string>

#include "engine/single_instance.h"

class SmallRedPoint : public engine::SingleInstance<SmallRedPoint> {
public:
    engine::GameObject* mTaskRP = nullptr;
    engine::GameObject* mZzBoxRP = nullptr;
    engine::GameObject* mMenuBtnRP = nullptr;
    engine::GameObject* mSpecialActiveQiandaoBtnRp = nullptr;
    engine::GameObject* mAchievementRP = nullptr;
    engine::GameObject* mSecialActiveRP = nullptr;

    // Type 2: shown exactly when Check. The others: hidden for num 0, else shown when Check with num as
    // their count. Other types do nothing.
    void SetRP(int type, bool Check, int num);
    // Whether the badge of a type is shown, and the count it shows.
    bool Shown(int type) const;
    std::string Count(int type) const;

protected:
    void awake() override;

private:
    engine::GameObject* Badge(int type) const;
};
