// One chest slot of the lobby: empty, locked (a chest whose unlock timer has not started), counting (the
// timer runs; the text shows the time left, redrawn every second while the slot is shown) or ready. A
// tap on a ready chest asks to open it (126); on any other chest it opens the chest page. The server
// owns the chest, its place and its unlock start; the slot shows them and asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/single_instance.h"

struct TboxSD_Record;

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class BaoxiangSlot : public engine::Component {
public:
    enum class View { empty, locked, counting, ready };

    static constexpr const char* kRepeat = "UpdateTime";

    // The slot's number, 1 to 4; the chest position on the wire is num - 1.
    int num = 0;
    // The chest in the slot (its table id; 0 for an empty slot) and when its unlock started (UTC
    // seconds; 0 while its timer has not started).
    uint32_t sid = 0;
    uint64_t mStartTime = 0;
    // Where the chest model sits, and the model itself (none for an empty slot).
    engine::GameObject* mBoxPoint = nullptr;
    engine::Handle<engine::GameObject> mBoxModel;

    // The chest's record, its opening kind (1: by timer) and unlock duration in seconds.
    const TboxSD_Record* mRt = nullptr;
    int StartType = 0;
    int opent = 0;
    // The running countdown (startTime 0: none) and the seconds left at its last tick.
    uint64_t startTime = 0, opentTime = 0;
    int CurrentTime = 0;

    // What the slot shows.
    View mView = View::empty;
    std::string mTimetext;        // the countdown
    std::string mUnlockText;      // "点击解锁" + hours + "小时"
    std::string mNameText;        // the chest's name
    std::string mDengjiTboxText;  // the account level + "阶宝箱", empty without a chest

    // The slot's look, built when the slot object has a rectangle (the lobby's): the background, whose
    // colour stands for the state's picture (clear while empty, so an empty slot shows nothing), the
    // ready mark, the countdown, the unlock hint, the name and the level label.
    engine::ui::Image* mBg = nullptr;
    engine::GameObject* mOpen = nullptr;
    engine::GameObject* mTimeshow = nullptr;
    engine::ui::Text* mTimetextView = nullptr;
    engine::GameObject* OnclickOpen = nullptr;
    engine::ui::Text* mUnlockView = nullptr;
    engine::GameObject* BaoxiangName = nullptr;
    engine::ui::Text* mNameView = nullptr;
    engine::ui::Text* mDengjiView = nullptr;

    // The chest of the login answer: its record (may be null), unlock start (0: not started) and id.
    void Init(const TboxSD_Record* rt, uint64_t start, int kind);
    // A chest won in battle (rt may be null): locked, and its timer asked for at once (124).
    void GetTbox(const TboxSD_Record* rt, int kind, int boxpos);
    // The unlock started at start: the countdown runs.
    void StartTimeCutdown(uint64_t start);
    // Replaces the running countdown's start and duration.
    void SetTime(uint64_t start, uint64_t duration);
    // Empties the slot: no chest, no countdown, every object under the chest point and the model gone.
    void ReceviedRewards();
    // Stops the countdown and empties the view.
    void BreakOntime();
    void RefreshTboxText();
    // One countdown tick.
    void UpdateTime();
    // The tap on the slot.
    void OnTap();

    // Seconds since start by the device clock, never below 0 (a start ahead of the clock counts as now).
    static int64_t Elapsed(uint64_t now, uint64_t start);
    // The countdown text for `left` seconds (above 0): one second less, as h:m:s, each part with a
    // leading "0" when its value before the step lies between 1 and 9.
    static std::string TimeText(int left);
    // opent / 3600 in the shortest decimal form: 10800 gives "3", 1800 "0.5".
    static std::string Hours(int opent);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    void BuildViews();
    // Puts the state and the texts on the view objects.
    void Draw();
    void CleanSlot();
    void ShowSlot();
    void ShowTiming();
    void FnishShow();
    void PlaceModel();
    void StartRepeat();
};

// The lobby's slots, for relabelling them all.
class Tboxes : public engine::SingleInstance<Tboxes> {
public:
    std::vector<BaoxiangSlot*> mTboxes;
    void RefreshBoxText();
};
