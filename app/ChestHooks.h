// Fills the chest dialog's and the reveal's seam (ChestPages) with the lobby, the tab bar, the shop and the
// pay pages, and the master shop's seam (UIdashiShop::Dialogs) with the dialogs its card items open.
#pragma once

namespace ChestHooks {
void Connect();
}
