// The settlement page of co-op battles (for now what the battle entry, the restore and the battle's end
// hand it). Shown and hidden as an object.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"

class NetSession;

class UIjiesuanxietong : public engine::SingleInstance<UIjiesuanxietong> {
public:
    // True while the result on the page comes from a replay.
    bool Looking_LG = false;
    // The result shown, and whether it came live (on a session).
    std::optional<Protocal::battle_result_nt> mResult;
    bool mLive = false;
    std::string mPartnerName;
    std::string mMyName;
    uint32_t mMyExp = 0;
    std::array<Protocal::hero_pd, 5> mPartnerSlots{}, mMySlots{};
    uint32_t mRounds = 0;
    uint32_t mPoints = 0;
    engine::ui::Button* btnSure = nullptr;

    // The partner's name and team from the entry answer; both sides from a restore.
    void SetData(const Protocal::battle_enter_req::res& res);
    void SetData(const Protocal::battle_restore_req::res& res);
    // The result; with a session (a live result) the lobby's points bar gains the points and the best
    // round is raised.
    void SetData(const Protocal::battle_result_nt& res, NetSession* ns);
    // The OK button: back to the lobby, the battle HUD hidden.
    void OnSure();

protected:
    void awake() override;
    void start() override;
};
