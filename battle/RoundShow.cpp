/*
 * Drives two timed banners through activation: becoming active starts a named timer that
 * deactivates the object again. RoundShow is opened by a call and hides once. RoundBoss also
 * starts its moves on activation, and its on_disable resets them and sets a timer to reactivate,
 * so it cycles every 2.5 s (2 s shown, 0.5 s hidden).
 */
#include "battle/RoundShow.h"

#include <string>

#include "engine/tween.h"

namespace {

constexpr float kHerosTime = 1.5f, kMarkTime = 1.0f;
constexpr float kMarkX = -110, kMarkY = -20;
// Heros' world point by the banner's value 1..5.
constexpr float kHerosX[] = {80, 85, 90, 95, 100};
constexpr float kHerosY[] = {34, 36, 38, 40, 42};

}  // namespace

void RoundShow::on_enable() {
    // Drops a timer left from an earlier showing, which would otherwise cut this one short.
    cancel_invoke("Hide");
    invoke("Hide", kShownSeconds, [this] { Hide(); });
}

void RoundShow::Hide() { game_object()->set_active(false); }

void RoundShow::OpenRoundShow(int a) {
    game_object()->set_active(true);
    if (a != 0 && a != 1) return;
    if (engine::GameObject* g = pve.get()) g->set_active(a == 1);
    if (engine::GameObject* g = pvp.get()) g->set_active(a == 0);
}

void RoundShow::SetPveTitle(uint32_t a) {
    if (engine::ui::Text* t = mPveTitle.get()) t->set_text("ROUND " + std::to_string(a));
}

void RoundBoss::Set(int a) {
    // The test keeps a - 1 inside the tables: a = 3 moves Heros to (90, 38), while 0, the default
    // of A, leaves it in place.
    if (a >= 1 && a <= 5)
        if (engine::GameObject* h = Heros.get()) {
            engine::move_x_to(h, kHerosX[a - 1], kHerosTime);
            engine::move_y_to(h, kHerosY[a - 1], kHerosTime);
        }
    if (engine::GameObject* q = QuesetionMark.get()) {
        engine::move_x_to(q, kMarkX, kMarkTime);
        engine::move_y_to(q, kMarkY, kMarkTime);
    }
}

void RoundBoss::on_enable() {
    Set(A);
    cancel_invoke("Close");
    invoke("Close", kShownSeconds, [this] { game_object()->set_active(false); });
}

void RoundBoss::on_disable() {
    if (!alive()) return;
    // Both go back to the origin, so the moves of the next showing start from there.
    if (engine::GameObject* q = QuesetionMark.get()) q->set_position({});
    if (engine::GameObject* h = Heros.get()) h->set_position({});
    cancel_invoke("Open");
    invoke("Open", kHiddenSeconds, [this] { game_object()->set_active(true); });
}
