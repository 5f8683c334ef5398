// Bodies that the replay, guild, co-op and marquee pages read or write field by field: replay
// pieces both ways, the guild leave answer, the month-card co-op try and the operator's
// marquee text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

// 146: the next piece of another player's replay.
struct download_video_req : proto::Request<download_video_req> {
    static constexpr uint32_t id = 146;

    uint64_t pid = 0;  // the replay's owner
    uint32_t fight_times = 0;
    uint32_t offset = 0;    // bytes received so far
    uint32_t reserved = 0;  // always 0

    template <typename IO>
    void io(IO& io) {
        io(pid);
        io(fight_times);
        io(offset);
        io(reserved);
    }

    friend bool operator==(const download_video_req&, const download_video_req&) = default;
};

// 147: one piece of the replay. All five values come whatever `stat` says.
struct download_video_res {
    static constexpr uint32_t id = 147;

    uint32_t stat = 0;      // 0 success
    uint32_t ignored1 = 0;  // not used by the client
    uint32_t total = 0;     // the file's length
    uint32_t ignored2 = 0;  // not used by the client
    std::vector<uint8_t> data;  // u32 count, then the raw bytes

    template <typename IO>
    void io(IO& io) {
        io(stat);
        io(ignored1);
        io(total);
        io(ignored2);
        io(data);
    }

    friend bool operator==(const download_video_res&, const download_video_res&) = default;
};

// 142 and 156: the server asks for a piece of one of the player's own replays.
struct transfer_video_req {
    static constexpr uint32_t id = 142;
    static constexpr std::array<uint32_t, 1> alt_ids{156};

    uint32_t fight_times = 0;
    uint32_t offset = 0;
    uint32_t length = 0;  // bytes wanted
    uint32_t extra = 0;   // echoed in the answer

    template <typename IO>
    void io(IO& io) {
        io(fight_times);
        io(offset);
        io(length);
        io(extra);
    }

    friend bool operator==(const transfer_video_req&, const transfer_video_req&) = default;
};

// 143 (for 142) and 157 (for 156), on the session that asked.
struct transfer_video_res : proto::Request<transfer_video_res> {
    static constexpr uint32_t id = 143;
    static constexpr std::array<uint32_t, 1> alt_ids{157};

    uint32_t fight_times = 0;
    uint32_t offset = 0;
    std::vector<uint8_t> data;  // u32 count, then the raw bytes read from `offset`
    uint32_t file_length = 0;
    uint32_t extra = 0;

    template <typename IO>
    void io(IO& io) {
        io(fight_times);
        io(offset);
        io(data);
        io(file_length);
        io(extra);
    }

    friend bool operator==(const transfer_video_res&, const transfer_video_res&) = default;
};

// 265, the answer to the bodiless 264: a co-op try paid by the month card.
struct pve_mc_try_res {
    static constexpr uint32_t id = 265;

    uint32_t result = 0;  // 0 granted, 1 no month-card tries left, 2 the tries are full

    template <typename IO>
    void io(IO& io) {
        io(result);
    }

    friend bool operator==(const pve_mc_try_res&, const pve_mc_try_res&) = default;
};

// 306, the answer to the bodiless 305: leave the guild.
struct guild_leave_res {
    static constexpr uint32_t id = 306;

    uint32_t error = 0;  // 0 left

    template <typename IO>
    void io(IO& io) {
        io(error);
    }

    friend bool operator==(const guild_leave_res&, const guild_leave_res&) = default;
};

// 318, unrequested: an operator's marquee line.
struct admin_horserace_text {
    static constexpr uint32_t id = 318;

    std::string text;

    template <typename IO>
    void io(IO& io) {
        io(text);
    }

    friend bool operator==(const admin_horserace_text&, const admin_horserace_text&) = default;
};

// Bodiless: a co-op try paid by the month card (264, answered by pve_mc_try_res), leave the guild (305,
// answered by guild_leave_res), and the unrequested guild notices: a new applicant (311), joined a
// guild (312), removed from the guild (317).
struct pve_mc_try_req : proto::Bodiless<264> {};
struct guild_leave_req : proto::Bodiless<305> {};
struct guild_applicant_nt : proto::Bodiless<311> {};
struct guild_joined_nt : proto::Bodiless<312> {};
struct guild_removed_nt : proto::Bodiless<317> {};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_replay_social_message(F&& f) {
    TD_MESSAGE(f, transfer_video_req, to_client);
    TD_MESSAGE(f, transfer_video_res, to_server);
    TD_MESSAGE(f, download_video_req, to_server);
    TD_MESSAGE(f, download_video_res, to_client);
    TD_MESSAGE(f, pve_mc_try_req, to_server);
    TD_MESSAGE(f, pve_mc_try_res, to_client);
    TD_MESSAGE(f, guild_leave_req, to_server);
    TD_MESSAGE(f, guild_leave_res, to_client);
    TD_MESSAGE(f, guild_applicant_nt, to_client);
    TD_MESSAGE(f, guild_joined_nt, to_client);
    TD_MESSAGE(f, guild_removed_nt, to_client);
    TD_MESSAGE(f, admin_horserace_text, to_client);
}
