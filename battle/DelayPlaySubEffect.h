// The driver of timed child effects: each record's effect is shown from delay_play to delay_stop seconds
// (game time) after the object was last shown.
#pragma once

#include <vector>

#include "battle/SubEffect.h"
#include "engine/object.h"

class DelayPlaySubEffect : public engine::Component {
public:
    std::vector<SubEffect> allSubEffect;
    engine::GameObject* m_trans = nullptr;

    // Notes the object and hides every record's effect (awake does it for records set before it is added).
    void Prepare();

protected:
    void awake() override { Prepare(); }
    void on_enable() override;
    void update() override;
};
