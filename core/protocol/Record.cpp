/*
 * Raises the error for counts a body cannot hold.
 */
#include "core/protocol/Record.h"

namespace proto {

// Defined out of line, so flattened reads contain just a call.
void Reader::count_too_large() { throw ByteStreamError(ByteStream::kCountTooLarge); }

}  // namespace proto
