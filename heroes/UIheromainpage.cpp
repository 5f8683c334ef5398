#include "heroes/UIheromainpage.h"

#include <algorithm>

#include "core/app/UILogin.h"
#include "core/data/CritsGlobalSD.h"
#include "core/data/HeroSD.h"
#include "engine/log.h"

UIheromainpage* UIheromainpage::instance = nullptr;

UIheromainpage::~UIheromainpage() {
    if (instance == this) instance = nullptr;
}

void UIheromainpage::ReConnect() {
    ++reconnects;
    CompleteGetdata = false;
    mHeroGroup1_1.clear();
    mHeroGroup1_2.clear();
    mHeroGroup1_3.clear();
    mHeroGroup2.clear();
    mHeroGroup3.clear();
}

int UIheromainpage::UpdateGlobalCrits(const Protocal::login::res& answer) {
    engine::Log::info("hero.len", answer.heros.size());
    float sum = 0;
    for (const Protocal::hero_pd& h : answer.heros) {
        if (h.sid == 0) {
            engine::Log::error("sid == 0");
            continue;
        }
        const HeroSD::Record* record = HeroSD::inst ? HeroSD::inst->find(static_cast<int>(h.sid)) : nullptr;
        const int base = record ? record->olevel : 1;
        uint32_t level = h.lvl;
        if (level > Max_Lvl) {
            engine::Log::info("hero lvl outsid , herosid ", h.sid);
            level = Max_Lvl;
        }
        sum += CritsGlobalSD::Add(static_cast<int>(level)) - CritsGlobalSD::Add(base);
    }
    GlobalCritsNum = 100 + static_cast<int>(sum * 100.1f);
    return GlobalCritsNum;
}

std::vector<Protocal::hero_pd>* UIheromainpage::GetGroupData(int index) {
    switch (index) {
        case 0: return &mHeroGroup1_1;
        case 1: return &mHeroGroup1_2;
        case 2: return &mHeroGroup1_3;
        default: engine::Log::error("miss group in Three group data"); return nullptr;
    }
}

void UIheromainpage::RefreshUIHerosLogin() {
    if (CompleteGetdata) return;
    const Protocal::login::res& answer = UILogin::loginRes;
    if (answer.plantTeam_id <= 2) mHeroTeamsIndex = static_cast<int>(answer.plantTeam_id);
    mHeros = answer.heros;
    for (int t = 0; t < 3; ++t) {
        std::vector<Protocal::hero_pd>& team = *GetGroupData(t);
        team.clear();
        for (uint32_t sid : answer.teams[size_t(t)]) {
            if (sid == 0) continue;
            const auto it = std::find_if(mHeros.begin(), mHeros.end(), [sid](const auto& h) { return h.sid == sid; });
            if (it != mHeros.end()) team.push_back(*it);
        }
    }
    const std::vector<Protocal::hero_pd>& active = *GetGroupData(mHeroTeamsIndex);
    mHeroGroup2.clear();
    for (const auto& h : mHeros)
        if (std::none_of(active.begin(), active.end(), [&h](const auto& a) { return a.sid == h.sid; }))
            mHeroGroup2.push_back(h);
    mHeroGroup3.clear();
    if (HeroSD::inst) {
        for (const auto& r : HeroSD::inst->records) {
            if (r.id >= 100) continue;
            const uint32_t sid = static_cast<uint32_t>(r.id);
            if (std::none_of(mHeros.begin(), mHeros.end(), [sid](const auto& h) { return h.sid == sid; }))
                mHeroGroup3.push_back({sid, static_cast<uint32_t>(r.olevel), 0});
        }
        std::sort(mHeroGroup3.begin(), mHeroGroup3.end(), [](const auto& a, const auto& b) { return a.sid > b.sid; });
    }
    CompleteGetdata = true;
}

std::array<std::optional<Protocal::hero_pd>, Protocal::enter_war_max_num> UIheromainpage::ReturnCurrentHeros() {
    std::array<std::optional<Protocal::hero_pd>, Protocal::enter_war_max_num> out{};
    if (const auto* team = GetGroupData(mHeroTeamsIndex))
        for (size_t i = 0; i < out.size() && i < team->size(); ++i) out[i] = (*team)[i];
    return out;
}
