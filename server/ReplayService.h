// The stand-in logic server's replays. After a player's live battle (the random arena's excepted) it asks
// that player's client for the battle's replay, piece by piece (156, answered on 157), and keeps what it
// gets with the accounts in the state file (KeptReplays). Another player's download (146) is served from
// what is kept, in pieces (147); a replay not kept is first fetched from its owner's client, when the
// owner is logged in (142, answered on 143), and the asker gets its pieces once it is complete.
//
// A fetch whose owner answers nothing for kFetchPatience seconds, or sends a piece that does not fit,
// is dropped, and whoever waits for it hears kNotFound. After a battle the owner's client may not have
// written the replay yet when it is asked (it answers nothing for a file it does not have, and a loaded
// machine writes late): until the first piece comes it is asked again every kAskAgain seconds, for up to
// kFirstPiecePatience.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/protocol/ReplaySocialMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

class ReplayService {
public:
    static constexpr uint32_t kPiece = 16 * 1024;          // bytes asked or served at a time
    // The longest replay fetched: what can be kept.
    static constexpr uint32_t kMaxReplay = uint32_t(KeptReplays::kMaxBytes);
    // Seconds after a battle's result before its replay is asked for: the client names the file when
    // the result arrives.
    static constexpr double kAskDelay = 1.0;
    static constexpr double kFetchPatience = 20.0;
    static constexpr double kAskAgain = 2.0;
    static constexpr double kFirstPiecePatience = 120.0;
    // Statuses of 147.
    static constexpr uint32_t kNotFound = 2, kBadOffset = 3;

    explicit ReplayService(Accounts& accounts) : accounts_(accounts) {}

    void install(Server& logic);
    // Runs the service's clock: due asks go out, stalled fetches are dropped.
    void advance(double seconds);
    // A live battle of `mode` ended for pid, his battle number `fight_times_all`: its replay is asked for
    // after kAskDelay (not for the random arena, which keeps none).
    void after_battle(uint64_t pid, uint32_t fight_times_all, uint32_t mode);

    // A kept replay (tests).
    const std::vector<uint8_t>* kept(uint64_t pid, uint32_t fight_times) const;
    // Fetches under way (tests).
    size_t fetching() const { return fetches_.size(); }

private:
    using Key = std::pair<uint64_t, uint32_t>;
    struct Fetch {
        std::vector<uint8_t> bytes;
        uint32_t total = 0;
        uint32_t ask_id = 0;  // 142 or 156; the answer comes on 143 or 157
        double last_heard = 0;
        double last_asked = 0;
        // Connections waiting for the first piece.
        std::vector<uint32_t> waiting;
    };
    struct Ask {
        double due = 0;
        uint64_t pid = 0;
        uint32_t fight_times = 0;
    };

    void on_download(Connection& conn, const download_video_req& req);
    void on_piece(Connection& conn, const transfer_video_res& res);
    // Starts fetching a replay from its owner's client; false when the owner is not logged in.
    bool fetch(uint64_t pid, uint32_t fight_times, uint32_t ask_id);
    void ask(Connection& owner, uint32_t ask_id, uint32_t fight_times, uint32_t offset);
    void serve(Connection& conn, const std::vector<uint8_t>& bytes, uint32_t offset);
    void fail(Connection& conn, uint32_t stat);
    // Drops a fetch; its waiters hear kNotFound.
    void drop(std::map<Key, Fetch>::iterator it);

    Accounts& accounts_;
    Server* logic_ = nullptr;
    double now_ = 0;
    std::map<Key, Fetch> fetches_;
    std::vector<Ask> asks_;
};

}  // namespace server
