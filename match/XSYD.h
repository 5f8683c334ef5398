// The first-battle tutorial: an overlay of step panels laid over the real controls, whose buttons do the
// real thing (open the versus dialog, start the quick match, summon) and move the guide on. Its object
// exists only while the tutorial runs; other pages ask XSYD::running() to know that.
//
// The first battle: step 1 over the lobby's fight button, step 2 over the versus dialog's quick match,
// step 3 over the battle's summon button (four summons), then a timed guide (the SP explanation, steps 4
// and 5) and the merge guide (step 6: a finger dragging from one own hero to another of its kind) until
// the player merges; the closing hint asks him to fight to the end. The versus result stops the guide.
// A new account that plays its first versus battle through the lobby's own buttons is guided in that
// battle too: the tutorial takes it as its match.
//
// Leaving that battle's settlement starts the second chain (steps 7 to 20): the hero tab, the first
// obtained hero put into the team in place of the fifth, that hero levelled up, the global crit, then
// the fight tab, a co-op quick match with its three hints, the chest slots and the seed chest, whose
// content page ends the tutorial (so does the chain's end without that tap). A step whose hero or card is
// missing is passed over.
//
// Each step is logged as "XSYD: ..."; each step report as "XSYD: report <id> <name>".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/LoginMsg.h"
#include "engine/routine.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class UIHeroSlot;

class XSYD : public engine::SingleInstance<XSYD> {
public:
    // The overlay's canvas: above the lobby, its dialogs and the battle HUD.
    static constexpr int kSortOrder = 90;
    // A step-3 tap this soon after the last accepted one only clicks.
    static constexpr float kTapGap = 0.5f;
    enum class OnclickCount { zero, first, second, third, forth };

    // Whether the tutorial object exists now.
    static bool running() { return inst != nullptr && inst->alive(); }

    // ---- the overlay ----
    engine::GameObject *mFirst_step = nullptr, *mSecond_step = nullptr, *mThird_step = nullptr,
                       *mFourth_step = nullptr, *mFifth_step = nullptr, *mSixth_step = nullptr;
    engine::GameObject *mSp_desc_step = nullptr, *mFighting_atlast = nullptr, *Mask = nullptr;
    engine::ui::Button *mBtn_first_step = nullptr, *mBtn_second_step = nullptr, *mBtn_third_step = nullptr;
    engine::ui::Text* mThird_step_tips_text = nullptr;
    // The cost label over the summon button (child 0 of mBtn_third_step).
    engine::ui::Text* mThird_step_cost = nullptr;
    engine::GameObject *mThird_step_finger = nullptr, *mSixth_step_finger = nullptr;
    engine::ui::Button* btn_Jump = nullptr;
    engine::GameObject* SkipSecondPage = nullptr;
    engine::ui::Button *btn_s = nullptr, *btn_c = nullptr;
    engine::GameObject* FirstTipObj = nullptr;
    engine::ui::Button *btn_new = nullptr, *btn_old = nullptr;

    // ---- the second chain ----
    engine::GameObject *mSeventh_step = nullptr, *mEighth_step = nullptr, *mNighth_step = nullptr,
                       *mTenth_step = nullptr, *mEleven_step = nullptr, *mTwelve_step = nullptr,
                       *mThirteen_step = nullptr, *mFourteen_step = nullptr, *mFiftween_step = nullptr,
                       *mSixtween_step = nullptr, *mSeventween_step = nullptr, *mEightween_step = nullptr,
                       *mNightween_step = nullptr, *mTwenty_step = nullptr;
    engine::GameObject* mColletPlantsTeamObj = nullptr;
    engine::ui::Button *mBtn_seventh_step = nullptr, *mBtn_eighth_step = nullptr, *mBtn_nighth_step = nullptr,
                       *mBtn_tenth_step = nullptr, *mBtn_eleven_step = nullptr, *mBtn_twelve_step = nullptr,
                       *mBtn_thirtween_step = nullptr, *mBtn_fiftween_step = nullptr, *mBtn_sistween_step = nullptr,
                       *mBtn_seventween_step = nullptr, *mBtn_twenty_step = nullptr;
    engine::GameObject *mSeven_step_finger = nullptr, *mEight_step_finger = nullptr, *mNighth_step_finger = nullptr,
                       *mTenth_step_finger = nullptr, *mElven_step_finger = nullptr, *mTwelve_step_finger = nullptr;
    // Where step 19 points: the lobby's chest slots.
    engine::GameObject* NightweenPoint = nullptr;
    // Keeps the step-8 button on its card each frame; nothing sets it (every chain button follows its
    // control anyway).
    bool StartEighth_Step = false;

    // ---- state ----
    OnclickCount mCurrentOnclickCount = OnclickCount::zero;
    float mTime = kTapGap;
    bool isOpenXSYD = false;
    // Cleared by the board's report of an own merge.
    bool compose = true;
    // The step reports made (id, localised name), oldest first.
    std::vector<std::pair<int, std::string>> reports;

    // With the tutorial of the answer done (novice_guild 1) it ends the tutorial: 338 goes out and the
    // object is destroyed; otherwise the first step shows.
    void Start_XSYD(const Protocal::login::res& answer);
    void StartOnceStep();
    void StartTwiceStep();
    // A versus battle board is built: the tutorial's match (guided from step 3 on).
    void StartThirdStep();
    // The tutorial battle's live result.
    void Result_nt();
    // A versus result: the guide stops, its battle steps and the mask go, 338 goes out.
    void StopSix();
    // A settlement page leads back to the lobby: after the tutorial's match the second chain begins.
    void ReturnMainPage_nt();
    // Tells the logic server the tutorial is over (338); with close, the object is destroyed too.
    void End(bool close);
    void Datareport(int id, const std::string& name);

    // The step buttons' and the question's actions.
    void OnFirstStep();
    void OnSecondStep();
    void OnThirdStep();
    void OnNewPlayer();
    void OnOldPlayer();
    void OnSkip();
    void OnSkipConfirmed();

    // The second chain: step 7 shows over the hero tab; each step's button does its control's action and
    // shows the next step.
    void StartSeventhStep();
    void OnSeventhStep();
    void OnEighthStep();
    void OnNinthStep();
    void OnTenthStep();
    void InvokeEleven_step();
    void OnElevenStep();
    void OnTwelveStep();
    void OnThirteenStep();
    void OnFifteenStep();
    void OnSixteenStep();
    void OnSeventeenStep();
    void OnTwentyStep();
    // Whether the second chain has begun.
    bool InSecondChain() const { return chain_; }
    // The hero of step 8 (the table's record at index 5), or null when the table is shorter.
    static const HeroSD::Record* ChainHero();

    // The step-3 cost label and hint after the accepted tap that leaves `count` summons made (1 to 3).
    static std::string SummonCost(OnclickCount count);
    static std::string SummonHint(OnclickCount count);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

private:
    engine::Routine GuideRoutine();
    engine::Routine MergeGuide();
    // The first pair of own heroes of one kind on the board, as interface points of this overlay.
    bool FindPair(engine::Vec2& from, engine::Vec2& to) const;
    // Puts the marker (a child of this overlay) over the target control.
    void PutOver(engine::GameObject* marker, const engine::GameObject* target) const;
    void ShowSignInWhenDue() const;
    // The button's clicks run the action.
    void Hook(engine::ui::Button* b, void (XSYD::*action)());
    void BuildSecondChain(engine::GameObject* root);
    void HookSecondChain();
    // Keeps the chain's step buttons and markers on their controls.
    void FollowSecondChain();
    // The first obtained hero card of the hero tab (owned, outside the team), or null.
    static UIHeroSlot* FirstObtainedCard();
    // The fifth card of the first team row, or null.
    static UIHeroSlot* FifthTeamCard();
    void StartEighthStep();
    // From the level-up on: the team hint, the crit (step 14) and step 15.
    engine::Routine UpgradeRoutine(bool levelled);
    engine::Routine CoopRoutine();
    engine::Routine SeventhStepInLobby();
    // Shows a step of the chain and logs it.
    void ShowStep(engine::GameObject* step, int number);
    // 319 with the answer to the new-or-returning question, on channel 2 only.
    static void SendLookReport(const char* answer);

    engine::GameObject* body_ = nullptr;
    bool started_ = false;  // the login showed step 1
    engine::ui::Button* skip_close_ = nullptr;  // the skip question's X
    bool chain_ = false;  // the second chain has begun
    // The fingers of steps 14, 16, 19 and 20, over their markers (each step's child 2).
    std::array<engine::GameObject*, 4> chain_fingers_{};
};
