#include "core/app/PageListen.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "core/net/NetSession.h"
#include "core/protocol/AllMessages.h"
#include "engine/log.h"

namespace page {
namespace {

struct Reader {
    const char* name = "";
    std::function<void(ByteStream&)> read;
};

// The first record of the server side per message id.
const std::unordered_map<uint32_t, Reader>& readers() {
    static const std::unordered_map<uint32_t, Reader> table = [] {
        std::unordered_map<uint32_t, Reader> t;
        proto::for_each_message([&t](auto tag, uint32_t id, const char* name, proto::Dir dir) {
            using T = typename decltype(tag)::type;
            if (dir != proto::Dir::to_client || t.count(id)) return;
            t.emplace(id, Reader{name, [](ByteStream& body) { (void)proto::read<T>(body); }});
        });
        return t;
    }();
    return table;
}

}  // namespace

void listen(std::string_view page_name, std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids) {
        const auto it = readers().find(id);
        const Reader* reader = it == readers().end() ? nullptr : &it->second;
        NetSession::RegisterMsg(id, [page = std::string(page_name), reader](NetSession*, ByteStream& body, uint32_t msgid) {
            if (reader) reader->read(body);
            engine::Log::info(page, ": ", reader ? reader->name : "message", " (", msgid, ")");
        });
    }
}

}  // namespace page
