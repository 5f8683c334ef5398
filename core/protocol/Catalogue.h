// The message catalogue: every id the client sends or handles, with its record type.
//
// Each family lists its records once, by type and direction; ids and names come from the records:
//     TD_MESSAGE(f, Protocal::login::res, to_client);     // f once per id of the record
//     TD_BODILESS(f, Protocal::records_req, to_server);   // a header-only request under a record's ids
//     TD_MESSAGE_AS(f, get_activity_time, 231, to_client); // one of a record's ids (the others elsewhere)
// A message without a body is a named record too (see Bodiless), listed as any other:
//     TD_MESSAGE(f, battle_server_list_req, to_server);
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/protocol/MsgId.h"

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

// A message without a body, under one id: its named record derives from this, so that it is sent and
// handled by type like any other.
//     struct battle_server_list_req : proto::Bodiless<171> {};
template <uint32_t Id>
struct Bodiless {
    static constexpr uint32_t id = Id;

    template <typename IO>
    void io(IO&) {}

    friend bool operator==(const Bodiless&, const Bodiless&) = default;
};

// A record's catalogue name: its C++ name as written in the list, with "::" shown as ".".
template <size_t N>
struct RecordName {
    char text[N]{};
    constexpr RecordName(const char (&name)[N]) {
        size_t out = 0;
        for (size_t i = 0; i < N; ++i) {
            if (name[i] == ':' && i + 1 < N && name[i + 1] == ':') {
                text[out++] = '.';
                ++i;
            } else {
                text[out++] = name[i];
            }
        }
    }
};

template <RecordName Name>
inline constexpr const char* name_text = Name.text;

// Calls f(tag<Body>{}, id, name, dir) for each of record T's ids in that direction.
template <HasId T, typename Body, RecordName Name, typename F>
void each_id(F& f, Dir dir) {
    if (dir == Dir::to_server) {
        for (uint32_t id : send_ids_of<T>) f(tag<Body>{}, id, name_text<Name>, dir);
    } else {
        for (uint32_t id : receive_ids_of<T>) f(tag<Body>{}, id, name_text<Name>, dir);
    }
}

// Calls f(tag<T>{}, Id, name, dir) for one of record T's ids (checked when compiling): for a record
// whose ids belong to different families.
template <HasId T, uint32_t Id, RecordName Name, typename F>
void one_id(F& f, Dir dir) {
    static_assert(carries_id<T>(Id), "not an id of this record");
    f(tag<T>{}, Id, name_text<Name>, dir);
}

}  // namespace proto

// One catalogue line per id of record T: f(proto::tag<T>{}, id, "T", dir).
#define TD_MESSAGE(f, T, dir) ::proto::each_id<T, T, #T>(f, ::proto::Dir::dir)
// One catalogue line for record T under one of its ids.
#define TD_MESSAGE_AS(f, T, Id, dir) ::proto::one_id<T, Id, #T>(f, ::proto::Dir::dir)
// A header-only message under record T's ids (a request whose record has no body to send).
#define TD_BODILESS(f, T, dir) ::proto::each_id<T, ::proto::Empty, #T>(f, ::proto::Dir::dir)
