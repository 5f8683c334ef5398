// The master tournament page: the day's schedule with its countdown, today's and the previous ranking,
// the player's own row and entries, the rules, the tournament rewards, the master shop, the VIP card and
// the start of a master battle. Init runs after every login, so the rankings, the record and the schedule
// are known before the page first opens; each opening asks for them again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/RankMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// A ranking row as the page shows it.
struct dashiData {
    int range = 0;  // rank; 0 not ranked
    std::string actorName;
    int score = 0;
    int time = 0;  // seconds
    int level = 0;
    int crit = 0;  // percent

    // The entry number n (from 1) of a ranking answer.
    static dashiData FromEntry(int n, const Protocal::dashi_range::rank_info& e);
    // The lobby's level icon of the row's level: entry level - 1, entry 0 when that is out of range.
    [[nodiscard]] size_t levelIconIndex(size_t icons) const;
};

// A row widget: rank (text and badge, or "未上榜" for an unranked row), level icon, name, score, crit, time.
class UIdashiRangeItem : public engine::Component {
public:
    engine::ui::Text* range = nullptr;
    engine::ui::Image* fightforce = nullptr;
    engine::ui::Text* actorName = nullptr;
    engine::ui::Text* score = nullptr;
    engine::ui::Text* crit = nullptr;
    engine::ui::Text* totalTime = nullptr;
    engine::GameObject* rangeobj = nullptr;
    engine::ui::Text* wsb = nullptr;

    void Show(const dashiData& row);
    static UIdashiRangeItem* Make(engine::GameObject* parent, std::string name, engine::Vec2 pos, bool with_badge);
};

class UIdashiMain : public engine::SingleInstance<UIdashiMain> {
public:
    static constexpr float kRowHeight = 144;

    // Registered at start-up by app/: what the page asks of the pages above it.
    class Pages {
    public:
        // The lobby page shown or hidden, and its schedule redrawn.
        virtual void show_lobby(bool shown) = 0;
        virtual void lobby_schedule() = 0;
        // A master battle from the versus entry dialog.
        virtual void start_master_battle() = 0;
        // The purchase flow's gate (one purchase at a time).
        [[nodiscard]] virtual bool pay_begin() = 0;
        virtual void pay_done() = 0;

    protected:
        ~Pages() = default;
    };
    static inline engine::Seam<Pages> pages{"master tournament pages (UIdashiMain::Pages)"};

    std::vector<dashiData> currentData, lastData;
    uint32_t ranklist_v = 0;
    uint32_t ranklist_pre_v = 0;
    bool selCurrent = true;
    int m_score = 0, m_time = 0, has_enter = 0, remain_enter = 0, vipstatus = 0, vipremaintime = 0;
    uint32_t dashiTimeStauts = 0, dashiTimeTotal = 0;
    int mHour = 0, mMin = 0, mS = 0;

    engine::ui::Button *close = nullptr, *current = nullptr, *last = nullptr, *reward = nullptr, *help = nullptr,
                       *helpbtn = nullptr, *helpclosebtn = nullptr, *shopBtn = nullptr, *start = nullptr,
                       *dashicardbtn = nullptr;
    engine::GameObject *currentsel = nullptr, *lastsel = nullptr;
    engine::ui::Text *currentTxt = nullptr, *lastTxt = nullptr, *remainTime = nullptr, *startTxt = nullptr;
    engine::GameObject *kaiqiobj = nullptr, *jiesuobj = nullptr, *helpobj = nullptr;
    std::array<UIdashiRangeItem*, 3> top{};
    std::array<engine::GameObject*, 3> topobj{};
    engine::GameObject* listObj = nullptr;
    std::vector<UIdashiRangeItem*> itemListData;
    UIdashiRangeItem* myItem = nullptr;

    void awake() override;
    // Registers 588, 589, 593 and 592, asks for the rankings, the record and the schedule, redraws.
    void Init();
    void show(bool current);
    void showMy(int score, int time);
    void OnRecord(const Protocal::records_req& rec);
    void OnSchedule(const Protocal::dashi_time::ret& t);
    void Ontime();

    [[nodiscard]] static std::string GetTimeByDesc(int hours, int minutes, int seconds);
    [[nodiscard]] static std::string GetTime(int seconds);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void Build();
    void ShowTab(bool current);
    // The answer's list into rows; redraws unless it is unchanged or empty.
    void OnRanking(std::vector<dashiData>& list, int read, const std::vector<Protocal::dashi_range::rank_info>& ranks);
};

// The tournament VIP card dialog: its price (product row 12), the time left while it runs, and its buy
// button, which asks for the card (596) through the purchase flow.
class UIDashiCard : public engine::SingleInstance<UIDashiCard> {
public:
    static constexpr int kProductRow = 12;

    engine::ui::Text* mPrice = nullptr;
    engine::ui::Text* mTime = nullptr;
    engine::ui::Button* buy = nullptr;
    engine::ui::Button* close = nullptr;
    engine::GameObject* daoqi = nullptr;

    void awake() override;
    void OnAnswer(uint32_t error);
    // "1天01小时01分钟" for 90,061 s.
    [[nodiscard]] static std::string getData(int seconds);
    // A price in hundredths as a decimal: 2999 "29.99", 3000 "30".
    [[nodiscard]] static std::string Price(int hundredths);

protected:
    void on_enable() override;
};
