// Fills the seams through which the lower parts of the core reach up: the texts' seam to the platform
// SDK (LocalLanguage::Sdk, answered by the bridge) and the bridge's and the server manager's seam to the
// main object and the login (MainLink). The client's start-up calls Connect before it builds a scene
// (PageHooks::Connect); connecting again changes nothing.
#pragma once

namespace CoreLinks {

void Connect();

}  // namespace CoreLinks
