/*
 * Visibility is recomputed from the accumulated time on each call, both bounds inclusive.
 */
#include "battle/SubEffect.h"

bool SubEffect::Elapsed(float elsp) {
    elapsed += elsp;
    bShow = delay_play <= elapsed && elapsed <= delay_stop;
    if (engine::GameObject* o = effect.get()) o->set_active(bShow);
    return bShow;
}
