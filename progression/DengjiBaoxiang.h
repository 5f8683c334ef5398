// The trophy road: one row per trophy threshold of the road's table (reward rows with a free and a
// second reward, hero-unlock rows, arena level rows) along a bar of the player's trophies. Each reached
// reward is claimed once (130, answered by 131); the page keeps the claimable rows the lobby reminds of.
//
// Built at login from the table (rows and their marks from the login answer's two bit arrays), refreshed
// after each battle, after the versus ad bonus, after a claim and on every show.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/PvplvlRewardsSD.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/ProgressionMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

class NetSession;

// One row of the road.
struct DengjijiangliGroup {
    enum class Kind { Reward, HeroUnlock, Level };
    Kind kind = Kind::Reward;
    int mRow = 0;
    int mThisRewardNeedExp = 0;
    // rt[0] of a reward row (0 coins, 1 keys, 5 hero cards), 3 for a hero-unlock row; a level row keeps 0.
    int mType = 0;
    std::vector<int> rt, rc, rtid;  // a reward row's rewards (index 0 free, 1 second)
    std::vector<int> heroes;        // a hero-unlock row's heroes
    std::string mName, mIcon;       // a level or hero-unlock row's name and picture
    std::array<bool, 2> GetDown{};  // received marks: free, second
    bool greyed = false;
    bool locked = false;  // the second reward waits for VIP

    // What shows it (null until the page is built).
    engine::GameObject* root = nullptr;
    std::array<kit::LabelButton, 2> mS_group_slots{};
    std::array<engine::ui::Text*, 2> mGetDownText{};
    engine::GameObject* mLock_tip = nullptr;
    engine::ui::Button* mBg_S_groupbtn = nullptr;  // the row's background: opens the row popup

    [[nodiscard]] bool has_rewards() const { return kind == Kind::Reward; }
};

class DengjiBaoxiang : public engine::SingleInstance<DengjiBaoxiang> {
public:
    // The lobby the page returns to and reminds of what waits.
    class Lobby {
    public:
        virtual void show_lobby() = 0;
        virtual void remind() = 0;

    protected:
        ~Lobby() = default;
    };
    static inline engine::Seam<Lobby> lobby{"DengjiBaoxiang lobby (DengjiBaoxiang::Lobby)"};

    // The row height and the gap of the scrolled list.
    static constexpr float kRowHeight = 200;
    // After Login: the login answer's marks are applied, then the road opens to the lobby.
    static constexpr double kLoginBuildSeconds = 0.85;
    static constexpr double kLoginShowSeconds = 2.0;
    static constexpr const char* kLoginBuild = "LoginBuild";
    static constexpr const char* kLoginShow = "LoginShow";

    // The trophy-road reward records, copied at login.
    std::vector<PvplvlRewardsSD::Record> mRecords;
    // The rows in table order.
    std::vector<DengjijiangliGroup> mAllRows;
    // Each row's experience, in the same order.
    std::vector<int> mAllExp;
    // One reward of the road as the lobby's reminder shows it: its type (0 coins, 1 keys, 5 hero cards, 3 a
    // hero unlock) and count.
    struct Reward {
        int type = 0;
        int count = 0;
    };
    // The rows with a claimable free reward, and every row (the next one to reach is mAllRewards[ReIndex]).
    std::vector<Reward> mCanOpenRewards;
    std::vector<Reward> mAllRewards;
    // Rows whose experience is reached.
    int ReIndex = 0;
    bool mbInit = false;
    // The login build has finished: the lobby opens the page only then.
    bool isOk = false;
    // The second rewards are locked (economy 2 without VIP).
    bool mVipLocked = false;

    // What shows the page.
    kit::Panel mPanel;
    engine::ui::Text* mSliderText = nullptr;
    engine::GameObject* mContant = nullptr;
    engine::ui::Image* mSliderImage = nullptr;      // the bar of the current experience along the rows
    engine::ui::Image* mSliderGrayImage = nullptr;  // the bar of the best experience
    kit::LabelButton mVipTip;
    engine::GameObject* mAlert = nullptr;  // hidden after each successful claim

    // Copies the table and builds the rows; applies the kept login answer kLoginBuildSeconds later and
    // sets isOk (and reminds the lobby) kLoginShowSeconds later.
    void Login();
    // Greys the rows out of reach, counts ReIndex and collects the claimable rows.
    void refreshCanOpenRewards();
    // Locks (economy 2 and not VIP) or unlocks the second rewards.
    void OpenVipTip(bool isVip);
    // Marks from the login answer's bit arrays (bit k: row k + 1), bounded by the rows and the arrays.
    void LoginRrfreshRewards(const Protocal::login::res& res);
    // A tap on reward slot (0 free, 1 second) of the row at index: a toast, or the claim 130.
    void OnSlotTap(size_t index, int slot);
    // The claim answer 131.
    void OnClaimAnswer(const pvp_lvl_reward_req::res& res);
    // A tap on a reward row's background: the row popup with its two rewards.
    void OpenRowTip(const DengjijiangliGroup& row);
    // The row whose number is row, or null.
    DengjijiangliGroup* FindRowByNumber(int row);
    // Sizes the two bars, writes the experience and brings the reached row into view.
    void SetSlider();
    // How far below the reached row the list starts and how long it slides to it (0 s: placed at once).
    struct ScrollIn {
        float below = 0;
        float seconds = 0;
    };
    static ScrollIn ScrollInFor(int exp);

    // The row number of an experience in the table: the row of the first record whose exp equals it or
    // whose next record needs more; the last row beyond the last record; 0 below the first record.
    static int findRow(const std::vector<PvplvlRewardsSD::Record>& records, int exp);
    // The bar length of exp along rows at experiences E and positions P (distances from the first row):
    // 0 below the first row or without rows; equal thresholds add nothing.
    static float FindLength(const std::vector<int>& E, const std::vector<float>& P, int exp);
    // Builds the rows (kind, marks cleared) from table records in order, one row per row number.
    static std::vector<DengjijiangliGroup> BuildRows(const std::vector<PvplvlRewardsSD::Record>& records);

protected:
    void awake() override;
    void on_enable() override;

private:
    void BuildView();
    void ShowRow(DengjijiangliGroup& row);
    void Buyallright(DengjijiangliGroup& row, int type);
    void BlackWhite(DengjijiangliGroup& row, bool grey);
};
