// The hero tab page and the player's hero and team model: every owned hero with level and cards, the three
// teams of five, the active team, the owned heroes outside it and the heroes not owned yet.
//
// The model keeps the lists and draws the cards of the three team rows. What else the page shows (the owned
// and not-owned grids with their row pools, the title between them, the tab badge, the team toggles, the
// list's scroll state) goes through a View that the page gives it; without one that drawing is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/text.h"

class UIHeroSlot;

class UIheromainpage : public engine::SingleInstance<UIheromainpage> {
public:
    using hero_pd = Protocal::hero_pd;
    using HeroList = std::vector<hero_pd>;
    // What to run when the server accepts the pending team change.
    using ChangeHeroMove = std::function<void()>;

    // The page's drawing outside the team rows.
    class View {
    public:
        virtual ~View() = default;
        // Every row of both grids back into its row pool.
        virtual void ReturnAllRows() {}
        // Hero i of mHeroGroup2 / mHeroGroup3 goes onto card i of its grid.
        virtual void ShowOwnedHero(size_t, const hero_pd&) {}
        virtual void ShowNotOwnedHero(size_t, const hero_pd&) {}
        virtual void CreateNotGetTitle() {}
        virtual void DestroyNotGetTitle() {}
        // Rebuilds both grids from mHeroGroup2 and mHeroGroup3.
        virtual void RefreshTwoGroupHeros() {}
        // Recounts the hero tab badge.
        virtual void RefreshRedPoint() {}
        // Switches on the toggle of team index.
        virtual void SetTeamToggle(int) {}
        // Before a relogin: the list back to its top, the grid rows and the title destroyed, the card lists
        // of both grids emptied.
        virtual void ResetView() {}
        // Vertical scrolling of the list on or off.
        virtual void SetListScrolling(bool) {}
    };

    // This page names its live instance `instance`; it is the helper's inst.
    static inline UIheromainpage*& instance = inst;

    static constexpr uint32_t Max_Lvl = 18;
    static constexpr int kTeams = 3;
    static constexpr size_t kTeamSize = Protocal::enter_war_max_num;
    // Hero ids from this one up are never offered as not owned.
    static constexpr int kNotOwnedBelow = 100;

    // How many times the page was reset after a lost connection.
    int reconnects = 0;

    HeroList mHeros;
    HeroList mHeroGroup1_1, mHeroGroup1_2, mHeroGroup1_3;
    // The active team. Change it through SetHeroTeamsIndex so that mHeroGroup2 follows.
    int mHeroTeamsIndex = 0;
    HeroList mHeroGroup2;
    HeroList mHeroGroup3;
    // The three team rows (set in the scene): the first five children of row t are the cards of team t.
    std::array<engine::Handle<engine::GameObject>, kTeams> mHeroTeams{};
    // The home positions of the five team cards (set in the scene).
    std::array<engine::Handle<engine::GameObject>, kTeamSize> mSlotpos{};
    // The global crit value in percent, and the text that shows it.
    int GlobalCritsNum = 0;
    engine::Handle<engine::ui::Text> GlobalCrits;
    // The crit popup of the page (set in the scene); every hero card's press hides it.
    engine::Handle<engine::GameObject> res_GlobalCrits;
    // True while an accepted team change animates; hero cards ignore taps meanwhile.
    bool changing = false;
    // The model was filled from the current login.
    bool CompleteGetdata = false;
    // The callback of the pending team change.
    ChangeHeroMove mChm;

    // The page's drawing; not owned, may be null.
    View* mView = nullptr;

    // Fills the model from UILogin::loginRes, once per login.
    void RefreshUIHerosLogin();
    // The global crit value of the answer's heroes, or of mHeros; kept in GlobalCritsNum and shown.
    int UpdateGlobalCrits(const Protocal::login::res& answer);
    int UpdateGlobalCrits();
    // Cards and level of an owned hero (the active team first, then mHeroGroup2); 0 cards and the base
    // level for a hero not owned.
    uint32_t FindHeroCards(uint32_t sid) const;
    uint32_t FindHeroLvl(uint32_t sid) const;
    // True when the hero is not owned.
    bool Jiance(uint32_t sid) const;
    // Merges changed or granted heroes into the model.
    void RefreshUIHeros(const HeroList& list);
    // The active team and mHeroGroup2 take a new card count of a hero.
    void RefreshOriginalHero(uint32_t sid, uint32_t cards);
    // What the five cards of the active team row show, in order.
    std::array<std::optional<hero_pd>, kTeamSize> ReturnCurrentHeros() const;
    // The active team list (null for an index outside 0 to 2) and its row.
    HeroList* GetCurTeam();
    engine::GameObject* GetCurTeamObj() const;
    // Team list 0, 1 or 2; null, logged, for another index.
    HeroList* GetGroupData(int index);
    // Tells the server the active team (339).
    void ChooseTeamId();
    // Makes team index the basis of mHeroGroup2 and rebuilds the grids.
    void ChangePage(int index);
    // Switches on the team toggle of team 0, 1 or 2; refreshHeroTeam does it for the active team.
    void ChangeTeam(int index);
    void refreshHeroTeam();
    // Makes team index (0 to 2) the active team and recomputes mHeroGroup2; another index does nothing.
    void SetHeroTeamsIndex(int index);
    // Resets the model and the page before a relogin.
    void ReConnect();
    // What the relogin reset hides above the hero layer (the versus settlement page); app/ registers it
    // at start-up.
    class Pages {
    public:
        virtual void HideSettlement() = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;
    // Recounts the hero tab badge.
    void RefreshRedPoint();
    // Asks the server to put the hero of the owned-hero popup into the active team in place of the hero of
    // target; callback runs when the server accepts.
    void ChangeHero(UIHeroSlot* target, ChangeHeroMove callback);
    // Vertical scrolling of the list on or off.
    void SetListScrolling(bool on);

    // The card on child s of team row t, or null.
    UIHeroSlot* TeamCard(int t, size_t s) const;
    // The hero's base level: its table's olevel, at least 1; 1 when the table lacks the hero.
    static uint32_t BaseLevel(uint32_t sid);
    // mHeroGroup2 = the owned heroes (mHeros order) outside the active team.
    void RecomputeHeroGroup2();

private:
    const HeroList* ActiveTeam() const;
    // The crit gained over the heroes' base levels, a fraction; logged for the login answer.
    static float CritSum(const HeroList& heros, bool logged);
    int ShowCrits(float sum);
};
