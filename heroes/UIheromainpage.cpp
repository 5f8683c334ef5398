/*
 * Fills the player's hero and team lists from the login answer, keeps them in step with later
 * changes and works out the global crit value. RefreshUIHerosLogin runs once per login, and
 * ReConnect reopens it. The lists hold separate copies of a hero's record, so a change has to be
 * written into each list that holds the hero; RefreshUIHeros does this for changed or granted
 * heroes. mHeroGroup2 follows from mHeros and the active team and has to be rebuilt when that team
 * changes. Grid drawing goes through mView, and drawing is skipped where the view, a row or a card
 * is missing.
 */
#include "heroes/UIheromainpage.h"

#include <algorithm>
#include <climits>

#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/CritsGlobalSD.h"
#include "core/data/HeroSD.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/log.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;


engine::Seam<UIheromainpage::Pages> UIheromainpage::pages("hero page pages (UIheromainpage::Pages)");

namespace {

using HeroList = UIheromainpage::HeroList;

const HeroSD::Record* find_hero(uint32_t sid) {
    // Ids above INT_MAX are refused before the cast, which would turn them into negative table
    // ids; 0 stands for an empty slot.
    if (sid == 0 || sid > uint32_t(INT_MAX) || !HeroSD::inst) return nullptr;
    return HeroSD::inst->find(static_cast<int>(sid));
}

const Protocal::hero_pd* first_of(const HeroList& list, uint32_t sid) {
    const auto it = std::find_if(list.begin(), list.end(), [sid](const auto& h) { return h.sid == sid; });
    return it == list.end() ? nullptr : &*it;
}

bool contains(const HeroList& list, uint32_t sid) { return first_of(list, sid) != nullptr; }

void erase_first(HeroList& list, uint32_t sid) {
    const auto it = std::find_if(list.begin(), list.end(), [sid](const auto& h) { return h.sid == sid; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

uint32_t UIheromainpage::BaseLevel(uint32_t sid) {
    const HeroSD::Record* record = find_hero(sid);
    return record ? static_cast<uint32_t>(std::max(record->olevel, 1)) : 1;
}

UIHeroSlot* UIheromainpage::TeamCard(int t, size_t s) const {
    if (t < 0 || t >= kTeams || s >= kTeamSize) return nullptr;
    engine::GameObject* row = mHeroTeams[size_t(t)].get();
    if (!row || s >= row->child_count()) return nullptr;
    return row->child(s)->get_component<UIHeroSlot>();
}

// ---- login fill ----

void UIheromainpage::RefreshUIHerosLogin() {
    if (CompleteGetdata) return;
    const Protocal::login::res& answer = UILogin::loginRes;
    // A team index above 2 in the answer leaves the active team as it was.
    if (answer.plantTeam_id <= 2) mHeroTeamsIndex = static_cast<int>(answer.plantTeam_id);
    if (mView) mView->ReturnAllRows();

    // The owned list comes first: the team slots below carry ids alone and take their level and
    // cards from it.
    mHeros.clear();
    for (const hero_pd& h : answer.heros)
        if (h.sid != 0) mHeros.push_back(h);

    for (int t = 0; t < kTeams; ++t) {
        HeroList& team = *GetGroupData(t);
        team.clear();
        for (size_t s = 0; s < kTeamSize; ++s) {
            const uint32_t sid = answer.teams[size_t(t)][s];
            // An empty or unknown slot adds nothing to the list but keeps its place among the
            // cards: slots 5, 0, 9 give the list 5, 9, while hero 9 is drawn on card 2, counted
            // from 0. A list position is therefore not a slot number.
            if (sid == 0) continue;
            const hero_pd* hero = first_of(mHeros, sid);
            if (!hero) continue;
            if (UIHeroSlot* card = TeamCard(t, s)) card->SetData(*hero);
            team.push_back(*hero);
        }
    }

    RecomputeHeroGroup2();
    if (mView)
        for (size_t i = 0; i < mHeroGroup2.size(); ++i) mView->ShowOwnedHero(i, mHeroGroup2[i]);

    if (mView) mView->CreateNotGetTitle();
    mHeroGroup3.clear();
    if (HeroSD::inst) {
        for (const HeroSD::Record& r : HeroSD::inst->records) {
            // Table ids 1 to 99 qualify; a hero not owned is listed with its base level and 0
            // cards.
            if (r.id <= 0 || r.id >= kNotOwnedBelow) continue;
            const uint32_t sid = static_cast<uint32_t>(r.id);
            if (!contains(mHeros, sid)) mHeroGroup3.push_back({sid, BaseLevel(sid), 0});
        }
        std::stable_sort(mHeroGroup3.begin(), mHeroGroup3.end(),
                         [](const hero_pd& a, const hero_pd& b) { return a.sid > b.sid; });
    }
    if (mView) {
        for (size_t i = 0; i < mHeroGroup3.size(); ++i) mView->ShowNotOwnedHero(i, mHeroGroup3[i]);
        if (mHeroGroup3.empty()) mView->DestroyNotGetTitle();
    }

    // Later calls return at the top until ReConnect clears this.
    CompleteGetdata = true;
    RefreshRedPoint();
}

void UIheromainpage::RecomputeHeroGroup2() {
    mHeroGroup2.clear();
    const HeroList* active = ActiveTeam();
    for (const hero_pd& h : mHeros)
        if (!active || !contains(*active, h.sid)) mHeroGroup2.push_back(h);
}

// ---- crit value ----

float UIheromainpage::CritSum(const HeroList& heros, bool logged) {
    // Each hero adds the table value of its level minus that of its base level, so a hero still at
    // its base level adds 0. Heroes without an id or a table record are skipped, and logged
    // decides whether that is reported.
    float sum = 0;
    for (const hero_pd& h : heros) {
        if (logged && h.sid == 0) {
            Log::error("sid == 0");
            continue;
        }
        const HeroSD::Record* record = find_hero(h.sid);
        if (!record) {
            if (logged) Log::error("hero not in the hero table, herosid ", h.sid);
            continue;
        }
        uint32_t level = h.lvl;
        // A level of 20 counts as 18; the test runs on the unsigned value, so a huge level is
        // capped before the cast to int.
        if (level > Max_Lvl) {
            if (logged) Log::info("hero lvl outsid , herosid ", h.sid);
            level = Max_Lvl;
        }
        // Add() clamps the level to the table.
        sum += CritsGlobalSD::Add(static_cast<int>(level)) - CritsGlobalSD::Add(record->olevel);
    }
    return sum;
}

int UIheromainpage::ShowCrits(float sum) {
    // A sum of 0.25 gives 25.025, which the cast below cuts to 25, so 125% is shown. The bound
    // keeps the float within int range, where neither the cast nor the added 100 can overflow.
    const float percent = sum * 100.1f;
    const float bounded = std::clamp(percent, -1e9f, 1e9f);
    GlobalCritsNum = 100 + static_cast<int>(bounded);
    if (engine::ui::Text* text = GlobalCrits.get()) text->set_text(std::to_string(GlobalCritsNum) + "%");
    return GlobalCritsNum;
}

int UIheromainpage::UpdateGlobalCrits(const Protocal::login::res& answer) {
    Log::info("hero.len", answer.heros.size());
    return ShowCrits(CritSum(answer.heros, true));
}

int UIheromainpage::UpdateGlobalCrits() { return ShowCrits(CritSum(mHeros, false)); }

// ---- lookups ----

const HeroList* UIheromainpage::ActiveTeam() const {
    switch (mHeroTeamsIndex) {
        case 0: return &mHeroGroup1_1;
        case 1: return &mHeroGroup1_2;
        case 2: return &mHeroGroup1_3;
        default: return nullptr;
    }
}

HeroList* UIheromainpage::GetCurTeam() { return const_cast<HeroList*>(ActiveTeam()); }

engine::GameObject* UIheromainpage::GetCurTeamObj() const {
    if (mHeroTeamsIndex < 0 || mHeroTeamsIndex >= kTeams) return nullptr;
    return mHeroTeams[size_t(mHeroTeamsIndex)].get();
}

HeroList* UIheromainpage::GetGroupData(int index) {
    switch (index) {
        case 0: return &mHeroGroup1_1;
        case 1: return &mHeroGroup1_2;
        case 2: return &mHeroGroup1_3;
        default: Log::error("miss group in Three group data"); return nullptr;
    }
}

uint32_t UIheromainpage::FindHeroCards(uint32_t sid) const {
    // The active team and mHeroGroup2 together cover the owned heroes; a hero that stands in
    // another team sits in mHeroGroup2. FindHeroLvl and Jiance rely on the same split.
    if (const HeroList* active = ActiveTeam())
        if (const hero_pd* h = first_of(*active, sid)) return h->cards;
    if (const hero_pd* h = first_of(mHeroGroup2, sid)) return h->cards;
    return 0;
}

uint32_t UIheromainpage::FindHeroLvl(uint32_t sid) const {
    if (const HeroList* active = ActiveTeam())
        if (const hero_pd* h = first_of(*active, sid)) return h->lvl;
    if (const hero_pd* h = first_of(mHeroGroup2, sid)) return h->lvl;
    return BaseLevel(sid);
}

bool UIheromainpage::Jiance(uint32_t sid) const {
    const HeroList* active = ActiveTeam();
    return !contains(mHeroGroup2, sid) && !(active && contains(*active, sid));
}

std::array<std::optional<Protocal::hero_pd>, UIheromainpage::kTeamSize> UIheromainpage::ReturnCurrentHeros() const {
    std::array<std::optional<hero_pd>, kTeamSize> out{};
    // The cards keep the slot order, with gaps as empty entries; the list used below has no gaps,
    // so its heroes move up.
    if (GetCurTeamObj()) {
        for (size_t s = 0; s < kTeamSize; ++s)
            if (const UIHeroSlot* card = TeamCard(mHeroTeamsIndex, s)) out[s] = card->heroGrowupDatas;
        return out;
    }
    // No team rows (a page without its scene): the team list stands in for them.
    if (const HeroList* team = ActiveTeam())
        for (size_t s = 0; s < out.size() && s < team->size(); ++s) out[s] = (*team)[s];
    return out;
}

// ---- changes ----

void UIheromainpage::RefreshUIHeros(const HeroList& list) {
    // Working on a copy keeps the loops valid when the caller passes one of the model's own lists,
    // which the code below appends to and erases from.
    HeroList copies;
    for (const hero_pd& h : list)
        if (h.sid != 0) copies.push_back(h);

    for (const hero_pd& h : copies) {
        // A hero can stand in several teams, so the search covers the three rows and lists rather
        // than stopping at the first match.
        for (int t = 0; t < kTeams; ++t) {
            for (size_t s = 0; s < kTeamSize; ++s) {
                UIHeroSlot* card = TeamCard(t, s);
                if (card && card->heroGrowupDatas && card->heroGrowupDatas->sid == h.sid) card->SetData(h);
            }
            for (hero_pd& r : *GetGroupData(t))
                if (r.sid == h.sid) {
                    r.lvl = h.lvl;
                    r.cards = h.cards;
                }
        }
        if (!Jiance(h.sid)) {
            const auto it = std::find_if(mHeroGroup2.begin(), mHeroGroup2.end(),
                                         [&h](const hero_pd& r) { return r.sid == h.sid; });
            if (it != mHeroGroup2.end()) {
                it->cards = h.cards;
                it->lvl = h.lvl;
            }
        } else {
            // A newly granted hero joins both owned lists and leaves the not-owned one. If the
            // same id comes twice in the list, the second pass finds it in mHeroGroup2 and updates
            // it instead of adding it again. The grids are not redrawn here.
            mHeroGroup2.push_back(h);
            mHeros.push_back(h);
            erase_first(mHeroGroup3, h.sid);
        }
    }
    for (hero_pd& r : mHeros)
        for (const hero_pd& h : copies)
            if (r.sid == h.sid) r = h;
}

void UIheromainpage::RefreshOriginalHero(uint32_t sid, uint32_t cards) {
    if (HeroList* active = GetCurTeam())
        for (hero_pd& r : *active)
            if (r.sid == sid) r.cards = cards;
    for (hero_pd& r : mHeroGroup2)
        if (r.sid == sid) r.cards = cards;
    RefreshRedPoint();
}

void UIheromainpage::ChooseTeamId() {
    team_id msg;
    // A negative index is sent as 0 instead of wrapping to a huge unsigned number.
    msg.id = static_cast<uint32_t>(std::max(mHeroTeamsIndex, 0));
    Servers::SendMsg(msg);
}

void UIheromainpage::ChangePage(int index) {
    HeroList* team = GetGroupData(index);
    if (!team) return;
    // The sort also fixes the order of mHeroGroup2, which is rebuilt from mHeros below: lowest id
    // first.
    std::stable_sort(mHeros.begin(), mHeros.end(), [](const hero_pd& a, const hero_pd& b) { return a.sid < b.sid; });
    HeroList outside;
    for (const hero_pd& h : mHeros) {
        const auto it = std::find_if(team->begin(), team->end(), [&h](const hero_pd& r) { return r.sid == h.sid; });
        if (it != team->end())
            *it = h;
        else
            outside.push_back(h);
    }
    mHeroGroup2 = std::move(outside);
    for (size_t s = 0; s < kTeamSize; ++s) {
        UIHeroSlot* card = TeamCard(index, s);
        if (!card || !card->heroGrowupDatas) continue;
        if (const hero_pd* h = first_of(*team, card->heroGrowupDatas->sid)) card->SetData(*h);
    }
    if (mView) mView->RefreshTwoGroupHeros();
}

void UIheromainpage::ChangeTeam(int index) {
    if (index < 0 || index >= kTeams) return;
    if (mView) mView->SetTeamToggle(index);
}

void UIheromainpage::refreshHeroTeam() { ChangeTeam(mHeroTeamsIndex); }

void UIheromainpage::SetHeroTeamsIndex(int index) {
    if (index < 0 || index >= kTeams) return;
    // Neither draws nor tells the server; ChooseTeamId sends the index.
    mHeroTeamsIndex = index;
    RecomputeHeroGroup2();
}

void UIheromainpage::ReConnect() {
    ++reconnects;
    // Lets the next login answer fill the model again. mHeros is left standing here, and the
    // refill replaces it.
    CompleteGetdata = false;
    if (mView) mView->ResetView();
    if (engine::GameObject* row = GetCurTeamObj()) {
        for (size_t i = 0; i < kTeamSize && i < row->child_count(); ++i)
            if (engine::GameObject* home = mSlotpos[i].get()) row->child(i)->set_local_position(home->local_position());
    }
    mHeroGroup1_1.clear();
    mHeroGroup1_2.clear();
    mHeroGroup1_3.clear();
    mHeroGroup2.clear();
    mHeroGroup3.clear();
    page::hide(UIChangeHero::inst);
    if (Pages* p = pages.get()) p->HideSettlement();
    if (UIselectbtns* tabs = UIselectbtns::inst)
        if (tabs->UIfightToggle && tabs->UIfightToggle->alive()) tabs->UIfightToggle->set_is_on(true);
}

void UIheromainpage::RefreshRedPoint() {
    if (mView) mView->RefreshRedPoint();
}

void UIheromainpage::SetListScrolling(bool on) {
    if (mView) mView->SetListScrolling(on);
}

void UIheromainpage::ChangeHero(UIHeroSlot* target, ChangeHeroMove callback) {
    // Stored before the request goes out, so that the answer finds it; a second call replaces a
    // callback still pending.
    mChm = std::move(callback);
    Protocal::set_enter_fight_hero_req req;
    req.team = static_cast<uint32_t>(std::max(mHeroTeamsIndex, 0));
    // from_sid is the hero that comes in, taken from the popup's card; to_sid below is the one it
    // replaces.
    if (UIHeroPopup2::inst)
        if (const UIHeroSlot* from = UIHeroPopup2::inst->mCurrentSlot.get()) req.from_sid = uint32_t(std::max(from->HeroId(), 0));
    if (target) req.to_sid = uint32_t(std::max(target->HeroId(), 0));
    Servers::SendMsg(req);
}
