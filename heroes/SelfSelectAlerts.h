// The self-select chest dialogs: the player taps a hero card of the dialog's list to choose the hero the
// chest grants. Each is shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

template <typename T>
class SelfSelectAlert : public engine::SingleInstance<T> {
public:
    // The selection mark (set in the scene) and the chosen hero, which the open button sends.
    engine::Handle<engine::GameObject> mEffect;
    int cur_sid = 0;

    // Chooses hero sid, whose card object is hh: the mark shows on that card.
    void Set_effect(engine::GameObject* hh, int sid) {
        cur_sid = sid;
        engine::GameObject* effect = mEffect.get();
        if (!effect) return;
        if (!effect->active_self()) effect->set_active(true);
        if (hh && hh->alive()) effect->set_position(hh->position());
    }
};

// Of the purchase activity, the newer purchase activity, the two cumulative-purchase pages and the master
// tournament's card shop.
class buy_active_alert : public SelfSelectAlert<buy_active_alert> {};
class buy_active_alert_new : public SelfSelectAlert<buy_active_alert_new> {};
class Buy_active_alert2 : public SelfSelectAlert<Buy_active_alert2> {};
class Buy_active_alert3 : public SelfSelectAlert<Buy_active_alert3> {};
class Buy_active_alert6 : public SelfSelectAlert<Buy_active_alert6> {};
