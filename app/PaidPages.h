// Fills the paid-activity pages' seam (shop/PaidLinks.h): the reward popup, the chest reveal, the lobby's
// entry buttons and the account's creation time.
#pragma once

namespace PaidPages {

void Connect();

}  // namespace PaidPages
