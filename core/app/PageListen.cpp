/*
 * Ties message ids to catalogue records: the first listen() call builds the table of client-bound
 * records, and each handler keeps the pointer it found, so a message arriving later needs no
 * lookup.
 */
#include "core/app/PageListen.h"

#include <string>
#include <unordered_map>

#include "core/net/NetSession.h"
#include "core/protocol/Readers.h"
#include "engine/log.h"

namespace page {
namespace {

// The first record of the server side per message id.
const std::unordered_map<uint32_t, const proto::ReaderLine*>& readers() {
    static const std::unordered_map<uint32_t, const proto::ReaderLine*> table = [] {
        std::unordered_map<uint32_t, const proto::ReaderLine*> t;
        for (const proto::ReaderLine& line : proto::readers())
            if (line.dir == proto::Dir::to_client) t.emplace(line.id, &line);
        return t;
    }();
    return table;
}

}  // namespace

void listen(std::string_view page_name, std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids) {
        const auto it = readers().find(id);
        const proto::ReaderLine* reader = it == readers().end() ? nullptr : it->second;
        // The name is copied into the handler, which outlives this call; the string_view could
        // dangle by the time a message arrives. A null reader stays valid and only changes the log
        // text.
        NetSession::RegisterMsg(id, [page = std::string(page_name), reader](NetSession*, ByteStream& body, uint32_t msgid) {
            if (reader) reader->read(body);
            engine::Log::info(page, ": ", reader ? reader->name : "message", " (", msgid, ")");
        });
    }
}

}  // namespace page
