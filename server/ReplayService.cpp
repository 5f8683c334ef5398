#include "server/ReplayService.h"

#include <algorithm>

#include "core/protocol/Record.h"
#include "engine/log.h"

namespace server {

using engine::Log;

void ReplayService::install(Server& logic) {
    logic_ = &logic;
    logic.on<download_video_req>([this](Connection& conn, download_video_req req) { on_download(conn, req); });
    logic.on<transfer_video_res>([this](Connection& conn, transfer_video_res res) { on_piece(conn, res); });
    logic.on<transfer_video_res, transfer_video_res::alt_ids[0]>(
        [this](Connection& conn, transfer_video_res res) { on_piece(conn, res); });
}

const std::vector<uint8_t>* ReplayService::kept(uint64_t pid, uint32_t fight_times) const {
    const auto it = replays_.find({pid, fight_times});
    return it == replays_.end() ? nullptr : &it->second.bytes;
}

void ReplayService::fail(Connection& conn, uint32_t stat) {
    download_video_res res;
    res.stat = stat;
    logic_->send(conn, res);
}

void ReplayService::serve(Connection& conn, const Replay& r, uint32_t offset) {
    if (offset >= r.total) {
        fail(conn, kBadOffset);
        return;
    }
    download_video_res res;
    res.total = r.total;
    const uint32_t n = std::min(kPiece, r.total - offset);
    res.data.assign(r.bytes.begin() + offset, r.bytes.begin() + offset + n);
    logic_->send(conn, res);
}

void ReplayService::ask(Connection& owner, uint32_t fight_times, uint32_t offset) {
    transfer_video_req req;
    req.fight_times = fight_times;
    req.offset = offset;
    req.length = kPiece;
    logic_->send(owner, req);
}

void ReplayService::on_download(Connection& conn, const download_video_req& req) {
    const Key key{req.pid, req.fight_times};
    auto it = replays_.find(key);
    if (it != replays_.end() && it->second.complete) {
        serve(conn, it->second, req.offset);
        return;
    }
    if (it != replays_.end()) {  // on its way
        it->second.waiting.push_back(conn.id());
        return;
    }
    const uint32_t owner = accounts_.connection_of(req.pid);
    Connection* owner_conn = owner ? logic_->connection(owner) : nullptr;
    if (!owner_conn || req.offset != 0) {
        Log::info("replay ", req.pid, "_", req.fight_times, " not kept and its owner is away");
        fail(conn, kNotFound);
        return;
    }
    Replay& r = replays_[key];
    r.owner_connection = owner;
    r.waiting.push_back(conn.id());
    Log::info("replay ", req.pid, "_", req.fight_times, " asked from its owner");
    ask(*owner_conn, req.fight_times, 0);
}

void ReplayService::on_piece(Connection& conn, const transfer_video_res& res) {
    const uint64_t pid = accounts_.player_of(conn.id());
    auto it = replays_.find({pid, res.fight_times});
    if (!pid || it == replays_.end() || it->second.complete) return;  // nobody asked for it
    Replay& r = it->second;
    const bool fits = res.file_length > 0 && res.file_length <= kMaxReplay && res.offset == r.bytes.size() &&
                      !res.data.empty() && res.data.size() <= res.file_length - res.offset &&
                      (r.total == 0 || r.total == res.file_length);
    if (!fits) {
        Log::error("replay ", pid, "_", res.fight_times, ": bad piece at ", res.offset, "; dropped");
        std::vector<uint32_t> waiting = std::move(r.waiting);
        replays_.erase(it);
        for (uint32_t id : waiting)
            if (Connection* c = logic_->connection(id)) fail(*c, kNotFound);
        return;
    }
    r.total = res.file_length;
    r.bytes.insert(r.bytes.end(), res.data.begin(), res.data.end());
    if (r.bytes.size() < r.total) {
        ask(conn, res.fight_times, uint32_t(r.bytes.size()));
        return;
    }
    r.complete = true;
    Log::info("replay ", pid, "_", res.fight_times, " kept: ", r.total, " bytes");
    for (uint32_t id : std::exchange(r.waiting, {}))
        if (Connection* c = logic_->connection(id)) serve(*c, r, 0);
}

}  // namespace server
