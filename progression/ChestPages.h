// What the chest dialog and the reveal do in the pages above them (the lobby, the tab bar, the shop and
// the pay pages), registered at start-up by app/.
#pragma once

#include "engine/seam.h"

class ChestPages {
public:
    // The lobby's current account level (1 without a lobby).
    virtual int lobby_level() = 0;
    // The lobby's co-op points (the seed chest's currency).
    virtual int lobby_points() = 0;
    // The chest dialog hid: the growth plan refreshes (246) when the lobby shows its button.
    virtual void chest_dialog_hidden() = 0;
    // The real-money purchase gate (a card pool is bought for money): false while a purchase is in
    // progress, else it closes; done opens it again when the cards came.
    virtual bool purchase_begin() = 0;
    virtual void purchase_done() = 0;
    // The reveal moves the growth plan, the first-purchase, cumulative and ad-task pages and the wheel
    // out of view (true) or back (false).
    virtual void move_out(bool move) = 0;
    // The reveal shows: the lobby, the tab bar and the shop page hide behind it.
    virtual void hide_behind() = 0;
    // The reveal hid: the shop page (from_shop) or the lobby comes back, and the tab bar.
    virtual void show_after(bool from_shop) = 0;
    // The reveal closed: the purchase activity pages that are shown come back to the middle and take
    // their reward callbacks.
    virtual void purchase_pages_rewarded() = 0;

    static engine::Seam<ChestPages> seam;

protected:
    ~ChestPages() = default;
};
