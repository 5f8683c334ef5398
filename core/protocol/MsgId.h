// The ids a message record carries, read by the typed send and handler calls of NetSession and Servers.
//
// Every record declares its id once:
//     static constexpr uint32_t id = 21;          // or msg_id, when the record has a field named `id`
// and, where it crosses the wire under more ids, those too:
//     static constexpr std::array<uint32_t, 1> alt_ids{70};   // also sent or received under these
//     static constexpr uint32_t diamond_id = 196;             // sent under this id in the diamond economy
//     static constexpr uint32_t sent_as = 595;                // sent under this id instead of its own
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace proto {

template <typename T>
concept DeclaresMsgId = requires {
    { T::msg_id } -> std::convertible_to<uint32_t>;
    typename std::integral_constant<uint32_t, T::msg_id>;
};

template <typename T>
concept DeclaresId = requires {
    { T::id } -> std::convertible_to<uint32_t>;
    typename std::integral_constant<uint32_t, T::id>;
};

// A record that carries its message id.
template <typename T>
concept HasId = DeclaresMsgId<T> || DeclaresId<T>;

template <typename T>
concept HasAltIds = requires { T::alt_ids.size(); };

template <typename T>
concept HasDiamondId = requires { typename std::integral_constant<uint32_t, T::diamond_id>; };

template <typename T>
concept HasSentAs = requires { typename std::integral_constant<uint32_t, T::sent_as>; };

// The record's own id.
template <HasId T>
inline constexpr uint32_t id_of = [] {
    if constexpr (DeclaresMsgId<T>) return uint32_t{T::msg_id};
    else return uint32_t{T::id};
}();

// The id the record goes out under (outside the diamond economy).
template <HasId T>
inline constexpr uint32_t send_id_of = [] {
    if constexpr (HasSentAs<T>) return uint32_t{T::sent_as};
    else return id_of<T>;
}();

// The id the record goes out under for a data version (`Ctt.data_version`; 2 is the diamond economy).
template <HasId T>
constexpr uint32_t send_id_for(int data_version) {
    if constexpr (HasDiamondId<T>) {
        if (data_version == 2) return T::diamond_id;
    }
    return send_id_of<T>;
}

namespace detail {
template <HasId T>
constexpr size_t alt_count() {
    if constexpr (HasAltIds<T>) return T::alt_ids.size();
    else return 0;
}
// `first`, then the alternates, then (with `diamond`) the diamond economy's id.
template <HasId T, bool diamond>
constexpr auto id_list(uint32_t first) {
    std::array<uint32_t, 1 + alt_count<T>() + (diamond && HasDiamondId<T> ? 1 : 0)> out{};
    size_t i = 0;
    out[i++] = first;
    if constexpr (HasAltIds<T>)
        for (uint32_t alt : T::alt_ids) out[i++] = alt;
    if constexpr (diamond && HasDiamondId<T>) out[i++] = T::diamond_id;
    return out;
}
}  // namespace detail

// The ids the record goes out under: send_id_of, the alternates, the diamond economy's.
template <HasId T>
inline constexpr auto send_ids_of = detail::id_list<T, true>(send_id_of<T>);
// The ids the record arrives under: its own, the alternates.
template <HasId T>
inline constexpr auto receive_ids_of = detail::id_list<T, false>(id_of<T>);

// True when `msgid` is one of the record's ids.
template <HasId T>
constexpr bool carries_id(uint32_t msgid) {
    for (uint32_t id : send_ids_of<T>)
        if (id == msgid) return true;
    for (uint32_t id : receive_ids_of<T>)
        if (id == msgid) return true;
    return false;
}

// Record T's id (or `Id`, one of its ids, checked when compiling), for calls that take a plain id.
template <HasId T, uint32_t Id = id_of<T>>
constexpr uint32_t id() {
    static_assert(carries_id<T>(Id), "not an id of this record");
    return Id;
}

}  // namespace proto
