// Connects the hooks of the lower layers to the pages above them: the server manager, the platform bridge,
// the main object and the login controller (core), the tips box and the tab bar (ui/common), and the pages
// that reach the login stage's pages of app/, after the core's own links (CoreLinks::Connect). StartScenes
// calls it at start-up; connecting again replaces what was connected.
#pragma once

namespace PageHooks {

void Connect();

}  // namespace PageHooks
