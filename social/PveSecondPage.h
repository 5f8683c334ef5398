// The co-op daily page: the day's co-op tries (three free, more from ads or the month card), the co-op
// round record with the beans a sweep gives, the sweep itself (after an ad, from a record of 30 rounds)
// and the time left until the daily reset. Opened by the lobby's co-op gift button.
#pragma once

#include <cstdint>

#include "core/protocol/RankMsg.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class PveSecondPage : public engine::SingleInstance<PveSecondPage> {
public:
    static constexpr uint32_t kFreeTries = 3;
    static constexpr uint32_t kSweepRounds = 30;

    // Registered at start-up by app/: what the page changes on the pages above it.
    class Pages {
    public:
        // The lobby's co-op count ("2/3") and its bean bar.
        virtual void lobby_count(const std::string& text) = 0;
        virtual void lobby_beans(int total) = 0;
        // The reward popup: one extra co-op try, or beans.
        virtual void reward_try(int tries) = 0;
        virtual void reward_beans(int beans) = 0;
        // The ad-task list asked for again.
        virtual void ad_tasks() = 0;

    protected:
        ~Pages() = default;
    };
    static inline engine::Seam<Pages> pages{"co-op daily pages (PveSecondPage::Pages)"};

    uint32_t rounds = 0, beans = 0, counts = 0, mcounts = 0;
    engine::ui::Text *mRound = nullptr, *mBeans = nullptr, *mAllCount = nullptr, *mTip1 = nullptr, *mTip2 = nullptr,
                     *mDownTips = nullptr;
    engine::ui::Button *btn_Close = nullptr, *btn_mc_times = nullptr, *btn_ad_times = nullptr, *btn_rec = nullptr;

    void awake() override;
    void Setdata(const ps_get_list& data);
    void OnMonthCardTry(uint32_t result);
    void OnSweep(const ps_get_rewards& res);
    void AdTry();
    void Sweep();
    // Tries left: 3 less the battles used, never below 0.
    [[nodiscard]] static uint32_t TriesLeft(uint32_t pve_times) { return pve_times >= kFreeTries ? 0 : kFreeTries - pve_times; }
    // "刷新时间剩余：H小时M分钟S秒" until the next UTC midnight after now.
    [[nodiscard]] static std::string ResetText(uint64_t now);
    void TimeCut();

protected:
    void on_enable() override;
    void on_disable() override;
};
