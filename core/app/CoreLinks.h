// Fills the links through which the lower parts of the core reach up: the texts' link to the platform
// SDK (LocalLanguage::Sdk, answered by the bridge) and the bridge's and the server manager's link to the
// main object and the login (MainLink). The client's start-up calls Connect before it builds a scene;
// connecting again changes nothing. Connected() says whether both are filled; the main object checks it
// when it starts.
#pragma once

namespace CoreLinks {

void Connect();
bool Connected();

}  // namespace CoreLinks
