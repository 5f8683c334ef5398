// Frames from the battle server into a logged-in client in a running versus battle: the session's
// dispatch into the handlers of the board, the HUD and the other pages (see client_fixture.h for the
// input).
#include <cstdint>

#include "fuzz/client_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ClientFixture client(fuzz::ClientFixture::Place::battle);
    client.run(data, size);
    return 0;
}
