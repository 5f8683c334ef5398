/*
 * Handlers and the clock share two stores: asks_ holds battles whose replay is not yet asked for,
 * fetches_ the replays arriving in pieces. advance() turns due asks into fetches, and a download
 * of something not kept starts one directly. on_piece() appends each piece and asks for the next
 * until the length is reached, then hands the bytes to the accounts and serves the waiters.
 * install() must come first, because fetch() refuses without a server and the other senders use
 * logic_ unchecked.
 */
#include "server/ReplayService.h"

#include <algorithm>

#include "core/protocol/Record.h"
#include "engine/log.h"

namespace server {

using engine::Log;

namespace {

constexpr uint32_t kAskOnDemand = transfer_video_req::id;        // 142, answered on 143
constexpr uint32_t kAskAfterBattle = transfer_video_req::alt_ids[0];  // 156, answered on 157

}  // namespace

// Both answer ids share one handler, since a fetch is found by player and battle number and not by
// the id. The handlers capture this, so the service has to outlive their use by the server.
void ReplayService::install(Server& logic) {
    logic_ = &logic;
    logic.on<download_video_req>([this](Connection& conn, download_video_req req) { on_download(conn, req); });
    logic.on<transfer_video_res>([this](Connection& conn, transfer_video_res res) { on_piece(conn, res); });
    logic.on<transfer_video_res, transfer_video_res::alt_ids[0]>(
        [this](Connection& conn, transfer_video_res res) { on_piece(conn, res); });
}

const std::vector<uint8_t>* ReplayService::kept(uint64_t pid, uint32_t fight_times) const {
    return accounts_.replays().find(pid, fight_times);
}

void ReplayService::advance(double seconds) {
    // A negative step counts as zero, so the clock never runs backwards and the waiting times
    // below stay valid.
    now_ += std::max(seconds, 0.0);
    std::vector<Ask> due;
    // Due asks are moved out of asks_ before anything is sent. Each is tried once: when the owner
    // is away it is gone, and only a later download starts a fetch.
    std::erase_if(asks_, [&](const Ask& a) {
        if (a.due > now_) return false;
        due.push_back(a);
        return true;
    });
    for (const Ask& a : due)
        if (!kept(a.pid, a.fight_times) && !fetches_.count({a.pid, a.fight_times}) && !fetch(a.pid, a.fight_times, kAskAfterBattle))
            Log::info("replay ", a.pid, "_", a.fight_times, ": its owner is away; not asked");
    // drop() erases the current element, so the next iterator is taken first; erasing from a map
    // leaves the others valid.
    for (auto it = fetches_.begin(); it != fetches_.end();) {
        auto next = std::next(it);
        Fetch& f = it->second;
        // The long patience holds only until the first bytes arrive. Asking again does not touch
        // last_heard, so the 120 seconds run from the first ask; once a piece is in, a silence of
        // more than 20 seconds ends the fetch.
        const bool after_battle = f.ask_id == kAskAfterBattle && f.bytes.empty();
        if (now_ - f.last_heard > (after_battle ? kFirstPiecePatience : kFetchPatience)) {
            Log::info("replay ", it->first.first, "_", it->first.second, ": no answer from its owner; dropped");
            drop(it);
        } else if (after_battle && now_ - f.last_asked >= kAskAgain) {
            const uint32_t owner = accounts_.connection_of(it->first.first);
            if (Connection* c = owner ? logic_->connection(owner) : nullptr) {
                f.last_asked = now_;
                ask(*c, f.ask_id, it->first.second, 0);
            }
        }
        it = next;
    }
}

// Only queues the ask: a battle reported at clock 10.0 falls due at 11.0 and goes out with the
// first advance() that reaches it.
void ReplayService::after_battle(uint64_t pid, uint32_t fight_times_all, uint32_t mode) {
    if (mode == 2 || pid == 0) return;
    asks_.push_back({now_ + kAskDelay, pid, fight_times_all});
}

void ReplayService::fail(Connection& conn, uint32_t stat) {
    download_video_res res;
    res.stat = stat;
    logic_->send(conn, res);
}

void ReplayService::serve(Connection& conn, const std::vector<uint8_t>& bytes, uint32_t offset) {
    if (offset >= bytes.size()) {
        fail(conn, kBadOffset);
        return;
    }
    download_video_res res;
    res.total = uint32_t(bytes.size());
    // The last piece is shorter: 40000 bytes go out as 16384, 16384 and, from offset 32768, 7232.
    // The check above keeps the subtraction from wrapping.
    const uint32_t n = std::min<uint32_t>(kPiece, res.total - offset);
    res.data.assign(bytes.begin() + offset, bytes.begin() + offset + n);
    logic_->send(conn, res);
}

void ReplayService::ask(Connection& owner, uint32_t ask_id, uint32_t fight_times, uint32_t offset) {
    transfer_video_req req;
    req.fight_times = fight_times;
    req.offset = offset;
    req.length = kPiece;
    logic_->send(owner, ask_id, [&req](ByteStream& body) { proto::write(body, req); });
}

bool ReplayService::fetch(uint64_t pid, uint32_t fight_times, uint32_t ask_id) {
    const uint32_t owner = accounts_.connection_of(pid);
    Connection* owner_conn = owner && logic_ ? logic_->connection(owner) : nullptr;
    if (!owner_conn) return false;
    Fetch& f = fetches_[{pid, fight_times}];
    f.ask_id = ask_id;
    f.last_heard = f.last_asked = now_;
    Log::info("replay ", pid, "_", fight_times, " asked from its owner (", ask_id, ")");
    ask(*owner_conn, ask_id, fight_times, 0);
    return true;
}

void ReplayService::drop(std::map<Key, Fetch>::iterator it) {
    // The waiting list is moved out first because erasing the fetch destroys it.
    std::vector<uint32_t> waiting = std::move(it->second.waiting);
    fetches_.erase(it);
    for (uint32_t id : waiting)
        if (Connection* c = logic_->connection(id)) fail(*c, kNotFound);
}

void ReplayService::on_download(Connection& conn, const download_video_req& req) {
    if (const std::vector<uint8_t>* bytes = kept(req.pid, req.fight_times)) {
        serve(conn, *bytes, req.offset);
        return;
    }
    const Key key{req.pid, req.fight_times};
    if (auto it = fetches_.find(key); it != fetches_.end()) {  // on its way
        // A finished fetch is served to its waiters from offset 0, so only a request for the start
        // can wait for it.
        if (req.offset == 0) it->second.waiting.push_back(conn.id());
        else fail(conn, kNotFound);
        return;
    }
    if (req.offset != 0 || !fetch(req.pid, req.fight_times, kAskOnDemand)) {
        Log::info("replay ", req.pid, "_", req.fight_times, " not kept and its owner is away");
        fail(conn, kNotFound);
        return;
    }
    fetches_[key].waiting.push_back(conn.id());
}

void ReplayService::on_piece(Connection& conn, const transfer_video_res& res) {
    // The player comes from the sending connection, so a client can only add to fetches of its own
    // battles.
    const uint64_t pid = accounts_.player_of(conn.id());
    auto it = fetches_.find({pid, res.fight_times});
    if (!pid || it == fetches_.end()) return;  // nobody asked for it
    Fetch& f = it->second;
    // Pieces must join without gaps and keep the length announced by the first one. That last test
    // also covers a later, smaller file_length, for which the subtraction would wrap.
    const bool fits = res.file_length > 0 && res.file_length <= kMaxReplay && res.offset == f.bytes.size() &&
                      !res.data.empty() && res.data.size() <= res.file_length - res.offset &&
                      (f.total == 0 || f.total == res.file_length);
    if (!fits) {
        Log::error("replay ", pid, "_", res.fight_times, ": bad piece at ", res.offset, "; dropped");
        drop(it);
        return;
    }
    f.total = res.file_length;
    f.last_heard = now_;
    f.bytes.insert(f.bytes.end(), res.data.begin(), res.data.end());
    if (f.bytes.size() < f.total) {
        ask(conn, f.ask_id, res.fight_times, uint32_t(f.bytes.size()));
        return;
    }
    std::vector<uint32_t> waiting = std::move(f.waiting);
    std::vector<uint8_t> bytes = std::move(f.bytes);
    fetches_.erase(it);
    const uint32_t total = uint32_t(bytes.size());
    if (!accounts_.keep_replay(pid, res.fight_times, std::move(bytes))) {
        Log::error("replay ", pid, "_", res.fight_times, ": ", total, " bytes not kept");
        for (uint32_t id : waiting)
            if (Connection* c = logic_->connection(id)) fail(*c, kNotFound);
        return;
    }
    Log::info("replay ", pid, "_", res.fight_times, " kept: ", total, " bytes");
    // The bytes were moved into the store, so waiters are served from there; they get the first
    // piece and request the rest by offset.
    for (uint32_t id : waiting)
        if (Connection* c = logic_->connection(id)) serve(*c, *kept(pid, res.fight_times), 0);
}

}  // namespace server
