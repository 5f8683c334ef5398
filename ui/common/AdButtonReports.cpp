#include "ui/common/AdButtonReports.h"

void AdButtonReport::on_enable() {
    last = DataReport::AdButtonShow(position);
    last.Report();
    ++reports;
}
