#include "core/protocol/Record.h"

namespace proto {

uint32_t Reader::count(size_t min_element_bytes) {
    const uint32_t n = s_.readu32();
    if (min_element_bytes > 0 && static_cast<uint64_t>(n) * min_element_bytes > remaining())
        throw ByteStreamError(ByteStream::kCountTooLarge);
    return n;
}

size_t Reader::remaining() const { return s_.remaining() > 0 ? static_cast<size_t>(s_.remaining()) : 0; }

}  // namespace proto
