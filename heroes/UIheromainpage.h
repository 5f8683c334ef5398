// The hero collection page (tab 2).
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "engine/object.h"

class UIheromainpage : public engine::Component {
public:
    static UIheromainpage* instance;

    // How many times the page was reset after a lost connection.
    int reconnects = 0;

    static constexpr uint32_t Max_Lvl = 18;

    // Every owned hero; the three teams of five; the active team; the owned heroes outside it; the heroes
    // of the table not owned yet.
    std::vector<Protocal::hero_pd> mHeros;
    std::vector<Protocal::hero_pd> mHeroGroup1_1, mHeroGroup1_2, mHeroGroup1_3;
    int mHeroTeamsIndex = 0;
    std::vector<Protocal::hero_pd> mHeroGroup2;
    std::vector<Protocal::hero_pd> mHeroGroup3;
    // The global crit value in percent.
    int GlobalCritsNum = 0;
    // The model was filled from the current login.
    bool CompleteGetdata = false;

    // Resets the page after the logic session was lost and the player logs in again.
    void ReConnect();

    // The global crit value of the answer's heroes (100 plus the crit gained over the heroes' base levels,
    // in percent points); kept in GlobalCritsNum.
    int UpdateGlobalCrits(const Protocal::login::res& answer);
    // Fills the model from UILogin::loginRes, once per login.
    void RefreshUIHerosLogin();
    // Team list 0, 1 or 2; nullptr (logged) for another index.
    std::vector<Protocal::hero_pd>* GetGroupData(int index);
    // The five places of the active team.
    std::array<std::optional<Protocal::hero_pd>, Protocal::enter_war_max_num> ReturnCurrentHeros();

    ~UIheromainpage() override;

protected:
    void awake() override { instance = this; }
};
