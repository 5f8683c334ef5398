// Message handlers of pages whose own handling is not written yet: each reads its message's record, so a
// malformed body is reported like any other, and logs what arrived under the page's name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace page {

// Registers (replacing what was there) one such handler per id. An id without a record of the server
// side in the message catalogue gets a handler that logs it unread.
void listen(std::string_view page_name, std::initializer_list<uint32_t> ids);

}  // namespace page
