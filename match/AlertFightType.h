// The battle-entry dialogs: versus (element 0 of Alerts) and co-op (element 1).
#pragma once

#include <vector>

#include "core/app/PageInst.h"
#include "engine/ui/graphic.h"

// One battle-entry dialog.
class AlertFight : public engine::Component {
public:
    // The level background of the dialog's matchmaking panel (set in the scene).
    engine::ui::Image* mMiddleBgIcon = nullptr;

    // Shows the level background of the player's account level, from the tips box's list.
    void RefreshMiddleBgIcon();
};

class AlertFightType : public PageInst<AlertFightType> {
public:
    // Objects carrying an AlertFight: 0 versus, 1 co-op.
    std::vector<engine::GameObject*> Alerts;
};
