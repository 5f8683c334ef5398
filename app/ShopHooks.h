// What the shop page reaches above its layer: the chest dialog, the reward popup, the in-battle emote
// panel, the trophy road and the lobby. The purchase dialog is reached here too; until it is built, a tap
// that would open it is logged ("shop: purchase dialog ..."), and its buy button's requests are the
// page's own Send* operations.
#pragma once

namespace ShopHooks {

void Connect();

}  // namespace ShopHooks
