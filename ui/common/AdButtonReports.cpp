/*
 * Turns the flag set by on_enable into one report at the next update; repeated enables before it
 * count once.
 */
#include "ui/common/AdButtonReports.h"

void AdButtonReport::update() {
    if (!pending_) return;
    pending_ = false;
    last = DataReport::AdButtonShow(position);
    last.Report();
    ++reports;
}
