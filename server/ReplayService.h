// The stand-in logic server's replays: it fetches a player's own replay from that player's client, piece
// by piece (142, answered on 143; 156 and 157 are taken alike), keeps what it gets in memory, and serves
// the kept replays to other players in pieces (146, answered on 147).
//
// A replay is fetched when somebody asks to download it and its owner is logged in; the asker gets its
// pieces once the replay is complete. A replay that is not kept and whose owner is away answers
// kNotFound.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/protocol/PageMsg58.h"
#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

class ReplayService {
public:
    static constexpr uint32_t kPiece = 16 * 1024;          // bytes asked or served at a time
    static constexpr uint32_t kMaxReplay = 15 * 1024 * 1024;
    // Statuses of 147.
    static constexpr uint32_t kNotFound = 2, kBadOffset = 3;

    explicit ReplayService(Accounts& accounts) : accounts_(accounts) {}

    void install(Server& logic);

    // A kept replay, complete or not (tests).
    const std::vector<uint8_t>* kept(uint64_t pid, uint32_t fight_times) const;

private:
    using Key = std::pair<uint64_t, uint32_t>;
    struct Replay {
        std::vector<uint8_t> bytes;
        uint32_t total = 0;
        bool complete = false;
        uint32_t owner_connection = 0;
        // Connections waiting for the first piece.
        std::vector<uint32_t> waiting;
    };

    void on_download(Connection& conn, const download_video_req& req);
    void on_piece(Connection& conn, const transfer_video_res& res);
    void ask(Connection& owner, uint32_t fight_times, uint32_t offset);
    void serve(Connection& conn, const Replay& r, uint32_t offset);
    void fail(Connection& conn, uint32_t stat);

    Accounts& accounts_;
    Server* logic_ = nullptr;
    std::map<Key, Replay> replays_;
};

}  // namespace server
