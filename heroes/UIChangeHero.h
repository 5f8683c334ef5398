// The swap overlay of the hero page: shows the hero being put into the active team while the player picks
// the member it replaces; the list does not scroll meanwhile.
#pragma once

#include <cstdint>

#include "engine/single_instance.h"
#include "engine/ui/selectable.h"

class UIChangeHero : public engine::SingleInstance<UIChangeHero> {
public:
    static constexpr float kListSeconds = 0.2f;

    engine::ui::Button* btnClose = nullptr;
    // The object with the hero card of the incoming hero.
    engine::Handle<engine::GameObject> mCheckSlot;

    // Opens the overlay for owned hero sid: its card takes the first record of the owned heroes outside the
    // active team with that sid (none: the card stays as it was), the list goes back to its top and stops
    // scrolling.
    static void Open(uint32_t sid);
    // Closes it with the click sound; the list scrolls again.
    void Close();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;
};
