// Frames from the servers into a logged-in client in the lobby: the session's dispatch into the handlers
// the pages registered at login (see client_fixture.h for the input).
#include <cstdint>

#include "fuzz/client_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ClientFixture client(fuzz::ClientFixture::Place::lobby);
    client.run(data, size);
    return 0;
}
