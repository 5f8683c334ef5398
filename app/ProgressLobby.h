// Fills the progression pages' seam to the lobby: the wheel's and the growth plan's lobby buttons and
// badges, and the master coins a mail brings.
#pragma once

namespace ProgressLobby {

void Connect();

}  // namespace ProgressLobby
