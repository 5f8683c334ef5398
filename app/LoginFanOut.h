// The login fan-out: what the login controller (UILogin) does in the pages, above all the successful
// answer's player state handed to about thirty pages in a fixed order so that each fills its own state
// and registers its handlers. Connect() registers it as UILogin::pages (PageHooks::Connect calls it).
#pragma once

namespace LoginFanOut {

void Connect();

}  // namespace LoginFanOut
