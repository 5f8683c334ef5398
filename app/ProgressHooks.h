// Connects the progress pages (trophy road, tasks, ad tasks) to the lobby and the reward popup above them.
#pragma once

namespace ProgressHooks {

void Connect();

}  // namespace ProgressHooks
