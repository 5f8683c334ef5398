/*
 * Records the frames of a battle as they arrive, packs them into a replay file, and plays one back
 * by feeding its frames to the registered message handlers. BeginRecord opens a working file,
 * OnMsg appends to it, frame 50 closes and packs it, and SaveRecord gives it its final name.
 * Playback is a routine that waits out the recorded pauses and calls Dispatch with a null session.
 * A replay not on disk is downloaded in pieces into the cache folder, and the player's own replays
 * are served in pieces on request. An empty mRecordsDir turns recording, playback and serving off.
 */
#include "match/BattleReview.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>

#include "battle/UIatking.h"
#include "core/app/GameDatas.h"
#include "core/app/GameMain.h"
#include "core/app/ReplayFormat.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/world.h"
#include "match/AlertFightType.h"
#include "match/UIVictory.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "ui/common/MessageAlert.h"

namespace fs = std::filesystem;
using engine::Log;

// One download: what its pieces are written into, and where it ends.
struct BattleReview::Download {
    uint64_t pid = 0;
    uint32_t fight_times = 0;
    fs::path target;
    // Called by FinishDownload only; a download that is replaced, or dropped when the component is
    // destroyed, ends without it.
    DownLoadResult cb;
    std::vector<uint8_t> buffer;
    // Equals buffer.size() between pieces, and is the offset the next request asks for.
    size_t received = 0;
    // Keeps the piece handler installed for as long as the download exists.
    NetSession::Listener listener;
};

namespace {

download_video_req piece_request(uint64_t pid, uint32_t fight_times, uint32_t offset) {
    download_video_req req;
    req.pid = pid;
    req.fight_times = fight_times;
    req.offset = offset;
    return req;
}

size_t file_count(const fs::path& dir) {
    std::error_code ec;
    size_t n = 0;
    // With an error code the iterator does not throw when the folder cannot be opened; it yields
    // nothing, so a missing folder counts as 0 files.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored)) ++n;
    }
    return n;
}

void delete_files(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::error_code ignored;
        // Subfolders are left alone: deleting in the replay folder neither removes nor empties the
        // cache folder in it.
        if (entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
    }
}

// A name inside the replay folder: a replay name, or "cache/" and one.
bool playable_name(std::string_view fname) {
    constexpr std::string_view kCache = "cache/";
    // One prefix is removed at most, so "cache/cache/" and a name leaves "cache/" in front for
    // ValidName to judge.
    if (fname.starts_with(kCache)) fname.remove_prefix(kCache.size());
    return replay::ValidName(fname);
}

}  // namespace

void BattleReview::Create() {
    // Repeated calls are harmless: a living instance is kept, and only a missing or destroyed one
    // is replaced.
    if (inst && inst->alive()) return;
    engine::World* world = engine::World::current();
    if (!world) {
        Log::error("BattleReview.Create: no world");
        return;
    }
    engine::GameObject* object = world->create("BattleReview");
    // A battle loads its map while its frames are being recorded or played, so the component must
    // outlive a scene load.
    world->keep_across_loads(object);
    object->add_component<BattleReview>();
}

BattleReview::~BattleReview() {
    clear_inst();
    // The tap is one static hook for all instances; it is removed only when no other instance is
    // registered and still needs it.
    if (!inst) NetSession::mFrameTap = nullptr;
}

void BattleReview::awake() {
    engine::SingleInstance<BattleReview>::awake();
    // Stays empty when there is no world or no preferences file; the methods that use the folder
    // test for that and give up.
    mRecordsDir = ReplayDir();
    if (!mRecordsDir.empty()) {
        std::error_code ec;
        // Makes the replay folder as well, being the parent of the cache folder. A failure is only
        // logged; later file operations then fail one by one and report it themselves.
        fs::create_directories(mRecordsDir / kCacheDir, ec);
        if (ec) Log::error("BattleReview: cannot make '", (mRecordsDir / kCacheDir).string(), "': ", ec.message());
    }
    NetSession::mFrameTap = [](ByteStream& body, uint32_t msgid, uint32_t msgsize) {
        BattleReview* review = inst;
        // A destroyed component can still be registered for a while, so the instance is looked up
        // and tested for each frame instead of being captured.
        if (!review || !review->alive()) return;
        // The frame goes to its handler whatever happens here.
        try {
            review->OnMsg(body, msgid, msgsize);
        } catch (const std::exception& e) {
            review->DiscardRecord(e.what());
        } catch (...) {
            review->DiscardRecord("unknown failure");
        }
    };
    NetSession::On<transfer_video_req>([](NetSession* ns, const transfer_video_req& req) {
        if (inst) inst->on_transfer_video(transfer_video_res::id, ns, req);
    });
    // The same request also arrives under id 156 and has to be answered under 157; the first
    // argument carries the id of the answer.
    NetSession::On<transfer_video_req, 156>([](NetSession* ns, const transfer_video_req& req) {
        if (inst) inst->on_transfer_video(157, ns, req);
    });
}

void BattleReview::on_destroy() {
    if (mCurRecord.is_open()) mCurRecord.close();
    download_.reset();
    // Only the registered instance takes the handlers down; a surplus one being destroyed must not
    // cut off the one in use.
    if (inst == this) {
        NetSession::Off<transfer_video_req>();
        NetSession::Off<transfer_video_req, 156>();
    }
    clear_inst();
}

// ---- recording ----

void BattleReview::OnMsg(ByteStream& body, uint32_t msgid, uint32_t msgsize) {
    if (msgid == 50 && mResultTap) {
        // Whatever the listener does, the frame is recorded.
        try {
            mResultTap(false);
        } catch (const std::exception& e) {
            Log::exception("BattleReview: result tap: ", e.what());
        }
    }
    // Frames keep coming when no record is open, for instance after DiscardRecord; they are passed
    // over until the next BeginRecord.
    if (!replay::Recorded(msgid) || !mCurRecord.is_open()) return;
    // The length is cut to what the buffer holds from the read position. That position is not
    // moved, so the frame's handler still finds the whole body.
    const uint32_t size = std::min<uint32_t>(msgsize, uint32_t(std::max(0, body.mCapacity - body.mSeek)));
    const double now = world().clock().realtime_since_startup();
    // 0 stands for "no frame yet", which gives the first recorded frame a pause of 0.
    if (mRecordTime == 0) mRecordTime = now;
    uint32_t delay = 0;
    // Whole milliseconds since the previous recorded frame, in real time: frames at 10.0 s and
    // 10.25 s give 250. The value is held between 0 and UINT32_MAX. Frame 23 is written without a
    // pause, but still becomes the point from which the next one is measured.
    if (msgid != 23) {
        const double ms = std::floor((now - mRecordTime) * 1000.0);
        delay = ms <= 0 ? 0 : ms >= double(UINT32_MAX) ? UINT32_MAX : uint32_t(ms);
    }
    mRecordTime = now;
    scratch_.clear();
    replay::Append(scratch_, delay, msgid, std::span<const uint8_t>(body.mBuff + body.mSeek, size));
    mCurRecord.write(reinterpret_cast<const char*>(scratch_.data()), std::streamsize(scratch_.size()));
    if (!mCurRecord) {
        DiscardRecord("cannot write the record");
        return;
    }
    // 50 is the last frame of a battle. Closing and packing here lets SaveRecord find a finished
    // file when the result is handled.
    if (msgid == 50) EndRecord();
}

void BattleReview::DiscardRecord(std::string_view why) {
    Log::error("BattleReview: record dropped: ", why);
    if (mCurRecord.is_open()) mCurRecord.close();
    // A closed stream keeps its error bits; they are cleared so that the next record starts on a
    // clean stream.
    mCurRecord.clear();
    if (!mRecordsDir.empty()) Util::SDelFile(mRecordsDir / kRecordName);
}

void BattleReview::BeginRecord(int serverId) {
    (void)serverId;
    mRecordTime = 0;
    if (mCurRecord.is_open()) EndRecord();
    if (mRecordsDir.empty()) {
        Log::error("BattleReview: no replay folder; nothing is recorded");
        return;
    }
    const fs::path path = mRecordsDir / kRecordName;
    // The old working file goes before the new one is opened. If opening fails, SaveRecord then
    // finds no file, instead of storing an earlier battle under the new battle's name.
    Util::SDelFile(path);
    mCurRecord.clear();
    mCurRecord.open(path, std::ios::binary | std::ios::trunc);
    if (!mCurRecord) {
        Log::error("BattleReview: cannot open '", path.string(), "'");
        mCurRecord.close();
        mCurRecord.clear();
        return;
    }
    Log::info("BattleReview: record begins");
}

void BattleReview::EndRecord() {
    if (!mCurRecord.is_open()) return;
    mCurRecord.close();
    // Closing writes out what is still buffered and sets the fail bit if that does not work, so
    // the bit is read after close and before clear.
    const bool written = !mCurRecord.fail();
    mCurRecord.clear();
    const fs::path path = mRecordsDir / kRecordName;
    if (!written) {
        DiscardRecord("cannot finish the record");
        return;
    }
    try {
        // The record is packed in place, under its working name. Any answer other than 0 means
        // that there is no replay to keep.
        if (Util::ZipFileForVideo(path) != 0) {
            Util::SDelFile(path);  // nothing worth keeping
            Log::info("BattleReview: empty record dropped");
        }
    } catch (const Util::ZipError& e) {
        DiscardRecord(e.what());
    }
}

std::string BattleReview::toname(uint64_t pid, uint32_t fight_times) { return replay::ToName(pid, fight_times); }

std::string BattleReview::SaveRecord(uint64_t pid, uint32_t fight_times) {
    if (mRecordsDir.empty()) return {};
    // Does nothing when frame 50 has already closed the record; otherwise what was recorded so far
    // is packed and saved.
    EndRecord();
    std::error_code ec;
    // There is no file when nothing was recorded or the record was dropped. A second call for the
    // same battle also ends here, as the first one renamed the file.
    if (!fs::is_regular_file(mRecordsDir / kRecordName, ec)) return {};
    // Remembered for DeleteReview, which refuses to delete the replay of this battle.
    cur_pid = pid;
    cur_fight_times = fight_times;
    const std::string name = toname(pid, fight_times);
    if (!Rename(name)) return {};
    Log::info("BattleReview: replay saved as ", name);
    return name;
}

bool BattleReview::Rename(const std::string& fname) {
    std::error_code ec;
    fs::rename(mRecordsDir / kRecordName, mRecordsDir / fname, ec);  // replaces an older file
    if (ec) Log::error("BattleReview: cannot rename the record to ", fname, ": ", ec.message());
    return !ec;
}

void BattleReview::DeleteReview(const std::string& fname) {
    if (mRecordsDir.empty() || !replay::ValidName(fname)) return;
    // The replay saved last is kept even when its deletion is asked for.
    if (fname == toname(cur_pid, cur_fight_times)) return;
    Util::SDelFile(mRecordsDir / fname);
}

fs::path BattleReview::ReplayDir() {
    engine::World* world = engine::World::current();
    if (!world || world->prefs().file().empty()) return {};
    return world->prefs().file().parent_path() / msArchiveDir;
}

void BattleReview::DeleteAll() {
    // The folder is worked out anew instead of read from mRecordsDir, so this does not depend on
    // what awake stored.
    const fs::path dir = ReplayDir();
    if (dir.empty()) return;
    delete_files(dir);
    delete_files(dir / kCacheDir);
    Log::info("BattleReview: replays deleted");
}

// ---- playback ----

int BattleReview::PlayReview(const std::string& fname) {
    // A record still open is finished first, so that no frame that arrives during the playback is
    // added to it.
    EndRecord();
    if (mRecordsDir.empty() || !playable_name(fname)) return kNothingToPlay;
    const fs::path path = mRecordsDir / fname;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return kNothingToPlay;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    try {
        *bytes = Util::UnZipFile(path);
    } catch (const Util::ZipError& e) {
        Log::error("BattleReview: cannot play ", fname, ": ", e.what());
        // A cached file that cannot be unpacked is deleted, so that PlayRemote fetches it again; a
        // replay of the player's own is left on disk.
        if (fname.starts_with(kCacheDir)) Util::SDelFile(path);
        return kUnpackFailed;
    }
    // Ends an earlier playback, and a battle entry it started, before the new one begins: both run
    // as routines of this component.
    stop_all_routines();
    ListenNetMsg();
    Log::info("BattleReview: playing ", fname);
    start_routine(Play(std::move(bytes)));
    return kPlaying;
}

void BattleReview::ListenNetMsg() {
    // For the playback, frame 49 only fills the pages that show the two sides. Installing this
    // handler replaces the one of a live entry, which would go on to send a battle request.
    replay49_ = NetSession::Listen<Protocal::fight_enter_data_req::res>(
        [](NetSession*, const Protocal::fight_enter_data_req::res& res) {
            if (res.error == 1) {
                MessageAlert::Show(LocalLanguage::L("当前英雄不足五个"));
                return;
            }
            if (AlertFightType* holder = AlertFightType::inst) holder->edatas = res;
            GameDatas::BattleIsPVP = res.data.type == 0;
            if (UIVictory::inst) UIVictory::inst->SetData(res);
            if (UIjiesuanxietong::inst) UIjiesuanxietong::inst->SetData(res);
            if (UIdashiVictory::inst) UIdashiVictory::inst->SetData(res);
            if (UIatking::inst) UIatking::inst->SetMySlotData(res);
        });
    replay23_ = NetSession::Listen<Protocal::battle_enter_req::res>(
        [](NetSession*, Protocal::battle_enter_req::res res) {
            // Only result 0 starts a battle; with any other answer the replay shows none.
            if (res.result != 0 || !inst) return;
            GameMain* game = GameMain::inst;
            if (!game) return;
            game->mPlaymovie = true;
            // The answer is moved into the routine, which outlives this handler. Started on this
            // component, it ends with stop_all_routines, and the null session stands for the
            // missing connection.
            inst->start_routine(game->OnEnterBattleSuccessfull(nullptr, std::move(res)));
        });
}

void BattleReview::SetMask(bool shown) {
    // The HUD may be missing, and its mask may be gone already; either way there is nothing to
    // switch.
    if (UIatking* hud = UIatking::inst)
        if (engine::GameObject* mask = hud->Mask_Image.get()) mask->set_active(shown);
}

engine::Routine BattleReview::Play(std::shared_ptr<std::vector<uint8_t>> bytes) {
    bplaying = true;
    // The whole playback is a replay, also one whose record begins with a restore (31): no live
    // request goes out from the HUD while it runs.
    if (GameMain::inst) GameMain::inst->mPlaymovie = true;
    co_await engine::next_frame();
    SetMask(true);
    // The reader works on the unpacked bytes, not on a copy; the shared pointer held by this
    // routine keeps them alive across the waits.
    replay::Reader reader(*bytes);
    replay::Record record;
    // When the next frame is due, in game time: the pauses add up from the start, so that waits that
    // end with a frame late do not push every later frame back.
    double due = world().clock().time();
    for (;;) {
        const replay::Reader::Status status = reader.Next(record);
        if (status != replay::Reader::Status::record) {
            if (status == replay::Reader::Status::damaged)
                Log::error("BattleReview: the replay is damaged at byte ", reader.position(), "; playback ends");
            break;
        }
        // The recorded pause in game time: at a time scale of s it passes s times as fast as it was
        // recorded, and the board, which moves by game time, sees between two frames what it saw live.
        due += double(record.delay) / 1000.0;
        // With pauses of 0, 500 and 1500 ms the frames are due 0, 0.5 and 2.0 s after the start.
        // If the second comes at 0.53 s, the third waits 1.47 s and is on time again. A frame
        // already due goes out without a wait.
        if (const double wait = due - world().clock().time(); wait > 0) co_await engine::wait_seconds(wait);
        // As the live session pauses while a battle map loads, the replay waits for the board: at a
        // high speed its frames would otherwise come before there is a board to take them.
        if (GameMain* game = GameMain::inst; game && game->battle_routine_running()) {
            auto loaded = engine::wait_until([] { return !GameMain::inst || !GameMain::inst->battle_routine_running(); });
            co_await loaded;
            // Time spent loading is not made up for: without this, the frames that fell due
            // meanwhile would all go out at once.
            due = std::max(due, world().clock().time());
        }
        Dispatch(record.id, record.body);
    }
    bplaying = false;
    SetMask(false);
    Log::info("BattleReview: playback ends");
}

void BattleReview::Dispatch(uint32_t msgid, std::span<const uint8_t> body) {
    // The id comes from a file, perhaps a downloaded one, so it is checked before it picks a
    // handler. A payment order frame is refused even if the file holds one.
    if (!replay::Recorded(msgid) || msgid == kPayOrderId) {
        Log::error("BattleReview: recorded frame ", msgid, " skipped");
        return;
    }
    // The argument tells the listener that this result comes from a replay; OnMsg passes false for
    // a live one.
    if (msgid == 50 && mResultTap) mResultTap(true);
    const NetSession::onmsg_t handler = NetSession::mMsgL[msgid];
    if (!handler) return;
    // The handler reads a copy bounded to this record's body.
    scratch_.assign(body.begin(), body.end());
    ByteStream stream(scratch_.data(), int(scratch_.size()));
    // A handler that throws costs one frame only; the playback goes on with the next.
    try {
        handler(nullptr, stream, msgid);
    } catch (const std::exception& e) {
        Log::exception("replay msg id=", msgid, " size=", body.size(), ": ", e.what());
    } catch (...) {
        Log::exception("replay msg id=", msgid, " size=", body.size(), ": unknown error");
    }
}

void BattleReview::StopReview() {
    // Stopping the routine skips the end of Play, so the mask and bplaying are reset here.
    stop_all_routines();
    SetMask(false);
    bplaying = false;
    Log::info("BattleReview: stop review");
}

void BattleReview::PlayRemote(uint64_t pid, uint32_t fight_times, DownLoadResult result) {
    const std::string name = toname(pid, fight_times);
    // The player's own folder is tried first, then the cache, then the server. The result callback
    // is called on failure only; a playback that starts is not reported.
    if (PlayReview(name) == kPlaying) return;
    const std::string cached = std::string(kCacheDir) + "/" + name;
    if (PlayReview(cached) == kPlaying) return;
    if (mRecordsDir.empty()) {
        if (result) result(kDownloadFailed);
        return;
    }
    const fs::path cache = mRecordsDir / kCacheDir;
    // The cache is emptied as a whole, and only when it holds more than kCacheFiles files, so it
    // can reach one file above that number before the next download clears it.
    if (file_count(cache) > kCacheFiles) delete_files(cache);
    download(pid, fight_times, cache / name, [cached, result](uint32_t stat) {
        // A complete download that still cannot be played is reported as kDownloadFailed, since
        // its status 0 would read as success.
        if (stat == 0 && inst && inst->PlayReview(cached) == kPlaying) return;
        if (result) result(stat == 0 ? kDownloadFailed : stat);
    });
}

void BattleReview::download(uint64_t pid, uint32_t fight_times, fs::path targetFile, DownLoadResult cb) {
    auto d = std::make_unique<Download>();
    d->pid = pid;
    d->fight_times = fight_times;
    d->target = std::move(targetFile);
    d->cb = std::move(cb);
    // OnPiece refuses a total above this size, so the buffer never has to grow while pieces are
    // added.
    d->buffer.reserve(kDownloadBuffer);
    // Only one download runs: a new one replaces the handler, and so the earlier download.
    d->listener = NetSession::Listen<download_video_res>(
        [](NetSession* ns, const download_video_res& res) {
            if (inst) inst->OnPiece(ns, res);
        });
    download_ = std::move(d);
    // Only the first piece is asked for here; OnPiece asks for each next one once the one before
    // has arrived.
    Servers::SendMsg(piece_request(pid, fight_times, 0));
}

void BattleReview::OnPiece(NetSession* ns, const download_video_res& res) {
    Download* d = download_.get();
    if (!d) return;
    if (res.stat != 0) {
        Log::error("BattleReview: download of ", toname(d->pid, d->fight_times), " failed: status ", res.stat);
        // FinishDownload destroys the Download that d points to, so d is used for the log before
        // it and not at all afterwards.
        FinishDownload(res.stat);
        return;
    }
    const size_t count = res.data.size();
    // An empty piece would leave the offset unchanged and ask for the same piece forever; one that
    // goes past the total would overfill the buffer.
    if (count == 0 || res.total > kDownloadBuffer || d->received + count > res.total) {
        Log::error("BattleReview: download of ", toname(d->pid, d->fight_times), ": bad piece of ", count,
                   " bytes at ", d->received, " of ", res.total);
        FinishDownload(kDownloadFailed);
        return;
    }
    d->buffer.insert(d->buffer.end(), res.data.begin(), res.data.end());
    d->received += count;
    // With a total of 2500 and pieces of 1000 bytes, the offsets asked for are 0, 1000 and 2000;
    // the third piece brings 500 and the file is written.
    if (d->received < res.total) {
        const download_video_req next = piece_request(d->pid, d->fight_times, uint32_t(d->received));
        if (ns) ns->Send_Msg(next);
        else Servers::SendMsg(next);
        return;
    }
    // Through a temporary file: a kill while it is written leaves no half replay in the cache.
    std::string error;
    if (!engine::write_file_atomically(
            d->target, std::string_view(reinterpret_cast<const char*>(d->buffer.data()), d->buffer.size()), error)) {
        Log::error("BattleReview: ", error);
        FinishDownload(kDownloadFailed);
        return;
    }
    FinishDownload(0);
}

void BattleReview::FinishDownload(uint32_t stat) {
    // Taken out of the member before the callback runs, so that a callback which starts another
    // download does not have it wiped here. A second call finds null and returns.
    std::unique_ptr<Download> done = std::move(download_);
    if (!done) return;
    done->listener.reset();
    DownLoadResult cb = std::move(done->cb);
    done.reset();
    if (cb) cb(stat);
}

// ---- transfer ----

void BattleReview::on_transfer_video(uint32_t from, NetSession* ns, const transfer_video_req& req) {
    if (mRecordsDir.empty()) return;
    // The name is built from the player's own id and the battle number asked for, so only the
    // player's own replays are served, not cached ones.
    const fs::path path = mRecordsDir / toname(UILogin::loginRes.pid, req.fight_times);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        Log::error("file not existed ", path.string());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const uint64_t length = fs::file_size(path, ec);
    if (!in || ec || length > kMaxTransferFile) {
        Log::error("file length error");
        return;
    }
    transfer_video_res res;
    res.fight_times = req.fight_times;
    res.offset = req.offset;
    res.file_length = uint32_t(length);
    res.extra = req.extra;
    // The answer fits in one frame: the piece is cut to what is left beside the other fields.
    const size_t fixed = replay::VarintSize(res.fight_times) + replay::VarintSize(res.offset) +
                         replay::VarintSize(res.file_length) + replay::VarintSize(res.extra) + 5;
    const size_t room = NetSession::kBodyLimit - fixed;
    // An offset at or past the end leaves 0 instead of wrapping around. For a file of 10000 bytes,
    // offset 9000 and a requested length of 4000, the piece is at most 1000 bytes.
    const uint64_t left = req.offset < length ? length - req.offset : 0;
    const size_t want = size_t(std::min<uint64_t>({req.length, left, room}));
    res.data.resize(want);
    if (want > 0) {
        in.seekg(std::streamoff(req.offset));
        in.read(reinterpret_cast<char*>(res.data.data()), std::streamsize(want));
        // Cut to what was really read, so a short read sends no filler bytes.
        res.data.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    }
    // Nothing is sent for an empty piece; the side that asks treats one as a failed download.
    if (res.data.empty()) {
        Log::error("readCount==0");
        return;
    }
    if (!ns) return;
    if (from == 157) ns->Send_Msg<transfer_video_res, 157>(res);
    else ns->Send_Msg(res);
}
