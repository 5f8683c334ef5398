// Fills the chest dialog's and the reveal's seam (ChestPages) with the lobby, the tab bar, the shop and the
// pay pages.
#pragma once

namespace ChestHooks {
void Connect();
}
