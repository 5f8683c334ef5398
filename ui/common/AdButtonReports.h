// The components on the game's ad buttons that report, each time their button is shown, that an ad
// button was displayed at their position. The report goes nowhere (DataReport::AdButtonShow::Report);
// `reports` and `last` say what was built. A showing counts once the button is still shown at the next
// frame's update: a page built shown and hidden in the same call has shown nothing.
#pragma once

#include "core/platform/DataReport.h"
#include "engine/object.h"

class AdButtonReport : public engine::Component {
public:
    using Position = DataReport::AdPosition;

    explicit AdButtonReport(Position p) : position(p) {}

    const Position position;
    // How often the button was shown, and the record of the latest showing.
    int reports = 0;
    DataReport::AdButtonShow last;

protected:
    void on_enable() override { pending_ = true; }
    void update() override;

private:
    bool pending_ = false;
};

// One component per reporting position (position 1, the chest timer, has its own on the chest dialog).
template <DataReport::AdPosition P>
class AdButtonAt : public AdButtonReport {
public:
    AdButtonAt() : AdButtonReport(P) {}
};
using shopbtn = AdButtonAt<DataReport::AdPosition::refresh_shop>;
using refreshTaskbtn = AdButtonAt<DataReport::AdPosition::refresh_task>;
using doubleTaskbtn = AdButtonAt<DataReport::AdPosition::task_double>;
using randfightbtn = AdButtonAt<DataReport::AdPosition::rand_battle_relife>;
using randherobtn = AdButtonAt<DataReport::AdPosition::rand_battle_refresh_hero>;
using pvplvlrewarddoublebtn = AdButtonAt<DataReport::AdPosition::pvp_lvl_reward_double>;
using fightbtn1 = AdButtonAt<DataReport::AdPosition::pvp_double>;
using fightbtn2 = AdButtonAt<DataReport::AdPosition::pve_times>;
using shopKeybtn = AdButtonAt<DataReport::AdPosition::getkeys_shop>;
