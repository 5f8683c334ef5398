// The replay recorder and player. For now it only takes part in the sessions' dispatch: while it lives it
// is the sessions' frame tap (NetSession::mFrameTap), offered every complete received frame before its
// handler.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/net/ByteStream.h"
#include "engine/single_instance.h"

// The live recorder BattleReview::inst is null until Create() has run, and again once its object is
// destroyed.
class BattleReview : public engine::SingleInstance<BattleReview> {
public:
    // Creates the object "BattleReview", kept across scene loads, carrying the recorder, in the current
    // world. Does nothing when the recorder exists already or there is no world.
    static void Create();

    // True while a replay is played back through the message handlers.
    bool bplaying = false;

    // Offered every complete received frame: `body` is bounded to the frame's body of `msgsize` bytes.
    // It does nothing while no recording is open.
    void OnMsg(ByteStream& body, uint32_t msgid, uint32_t msgsize);

    // Stops the replay playback routines (none runs yet); the scene and the time scale stay as they are.
    void StopReview();

    // Opens a new recording; serverId is not used.
    void BeginRecord(int serverId);
    bool recording() const { return recording_; }
    // Ends the current recording and stores it as the replay of the player's battle fight_times; returns
    // its name, or an empty text when there is no replay folder or no recording (no replay file is
    // written yet, so for now always empty).
    std::string SaveRecord(uint64_t pid, uint32_t fight_times);

    // The replay folder "b_review" beside the stored preferences of the current world; empty when they
    // have no file.
    static std::filesystem::path ReplayDir();
    // Deletes every file directly inside the replay folder and its "cache" folder; the folders stay.
    static void DeleteAll();

    ~BattleReview() override;

protected:
    // Makes the recorder the live instance and installs the sessions' frame tap.
    void awake() override;
    // Lets go of the instance at the end of the frame of its destruction.
    void on_destroy() override;

private:
    bool recording_ = false;
};
