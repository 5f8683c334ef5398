// The replay recorder and player.
//
// Recording: while it lives the recorder is the sessions' frame tap (NetSession::mFrameTap), offered
// every complete received frame before its handler. Between BeginRecord and the battle's result (50) it
// appends each frame of the battle range to "b_review/tmp.brv" (core/app/ReplayFormat.h); the result
// closes the record and zips it in place, and SaveRecord names it "<pid>_<battle>.brv". A recorder that
// fails drops its record, never the frame.
//
// Playback: PlayReview unzips a replay and feeds its records, with their recorded pauses in game time, to
// the handlers registered for their ids, with no session. Other players' replays are looked for on the
// device and otherwise downloaded piece by piece (146/147) into "b_review/cache", which is emptied when it
// holds more than kCacheFiles files.
//
// Transfer: the logic server asks for pieces of the player's own replays (142, 156); each is answered on
// the asking session (143, 157) with at most what one frame carries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/net/NetSession.h"
#include "core/protocol/BattleEntryMsg.h"
#include "engine/single_instance.h"
#include "engine/routine.h"

struct transfer_video_req;

// The live recorder BattleReview::inst is null until Create() has run, and again once its object is
// destroyed.
class BattleReview : public engine::SingleInstance<BattleReview> {
public:
    // 0: the replay arrived; any other value: the server's failure status, or kDownloadFailed.
    using DownLoadResult = std::function<void(uint32_t stat)>;

    static constexpr std::string_view msArchiveDir = "b_review";
    static constexpr std::string_view kRecordName = "tmp.brv";
    static constexpr std::string_view kCacheDir = "cache";
    // The cache is emptied before a download when it holds more files than this.
    static constexpr size_t kCacheFiles = 60;
    static constexpr size_t kDownloadBuffer = 10 * 1024 * 1024;
    // Longest own replay whose pieces are sent.
    static constexpr uint64_t kMaxTransferFile = 15 * 1024 * 1024;
    // Status of a download that failed on this side (a bad piece, a replay too long, a failed write).
    static constexpr uint32_t kDownloadFailed = 0xFFFFFFFFu;
    // PlayReview's results.
    static constexpr int kPlaying = 0, kNothingToPlay = 1, kUnpackFailed = 2;
    // The recorded pay order, never played.
    static constexpr uint32_t kPayOrderId = 106;

    // Creates the object "BattleReview", kept across scene loads, carrying the recorder, in the current
    // world. Does nothing when the recorder exists already or there is no world.
    static void Create();

    // True while a replay is played back through the message handlers.
    bool bplaying = false;
    // Player id and battle number of the replay saved last in this run.
    uint64_t cur_pid = 0;
    uint32_t cur_fight_times = 0;
    // Hears the battle's result (50) just before its handler, live (replayed false) or played back
    // (true): the board is still the battle's. Tools look at the final board through it.
    std::function<void(bool replayed)> mResultTap;

    // ---- recording ----
    // Offered every complete received frame: `body` is bounded to the frame's body of `msgsize` bytes
    // and is left as it was. Records the frames of the battle range while a record is open.
    void OnMsg(ByteStream& body, uint32_t msgid, uint32_t msgsize);
    // Opens a new record, discarding an open one; serverId is not used.
    void BeginRecord(int serverId);
    // Closes and zips the open record; nothing when none is open.
    void EndRecord();
    bool recording() const { return mCurRecord.is_open(); }
    // Closes the record and names it toname(pid, fight_times); the name, or empty when there is no
    // replay folder or no record.
    std::string SaveRecord(uint64_t pid, uint32_t fight_times);
    static std::string toname(uint64_t pid, uint32_t fight_times);
    // Moves the last record to fname in the replay folder, replacing an older file of that name.
    bool Rename(const std::string& fname);
    // Deletes an own replay unless it is the one saved last in this run; names not of the replay form
    // are ignored.
    void DeleteReview(const std::string& fname);

    // ---- playback ----
    // Plays a replay of the replay folder (fname a replay name, or "cache/" and one). kPlaying when it
    // started; kNothingToPlay for no name, a name not of the replay form, or no such file;
    // kUnpackFailed when the file is not a sound replay (a bad file in the cache is deleted).
    int PlayReview(const std::string& fname);
    // Another player's replay: from the folder, else the cache, else downloaded into the cache first.
    // `result` hears a download's failure status.
    void PlayRemote(uint64_t pid, uint32_t fight_times, DownLoadResult result);
    // Stops a playback (and a battle start it began); the scene and the time scale stay as they are.
    void StopReview();
    // Installs the replay's handlers of the fight data (49) and of the battle entry (23).
    void ListenNetMsg();
    // Downloads a replay piece by piece into targetFile; cb hears 0 once it is written, else the failure.
    void download(uint64_t pid, uint32_t fight_times, std::filesystem::path targetFile, DownLoadResult cb);
    bool downloading() const { return download_ != nullptr; }

    // ---- transfer ----
    // Answers a piece request (142 or 156) on the asking session with id `from` (143 or 157).
    void on_transfer_video(uint32_t from, NetSession* ns, const transfer_video_req& req);

    // The replay folder "b_review" beside the stored preferences of the current world; empty when they
    // have no file.
    static std::filesystem::path ReplayDir();
    // Deletes every file directly inside the replay folder and its "cache" folder; the folders stay.
    static void DeleteAll();

    ~BattleReview() override;

protected:
    void awake() override;
    void on_destroy() override;

private:
    struct Download;

    engine::Routine Play(std::shared_ptr<std::vector<uint8_t>> bytes);
    void Dispatch(uint32_t msgid, std::span<const uint8_t> body);
    void SetMask(bool shown);
    // Drops the open record after a failure.
    void DiscardRecord(std::string_view why);
    void OnPiece(NetSession* ns, const struct download_video_res& res);
    void FinishDownload(uint32_t stat);

    std::filesystem::path mRecordsDir;
    std::ofstream mCurRecord;
    double mRecordTime = 0;
    std::vector<uint8_t> scratch_;
    std::unique_ptr<Download> download_;
    NetSession::Listener replay49_, replay23_;
};
