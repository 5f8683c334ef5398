// The message catalogue: every id the client sends or handles, with its record type.
#pragma once

#include <cstdint>

namespace proto {

template <typename T>
struct tag {
    using type = T;
};

enum class Dir { to_server, to_client };

// A body without fields.
struct Empty {
    template <typename IO>
    void io(IO&) {}
};

}  // namespace proto
