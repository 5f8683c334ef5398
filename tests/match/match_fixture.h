// Shared set-up of the lobby, battle-entry and settlement tests: the main scene with its pages, the data
// tables and the battle's templates, a logged-in player, and one session (logic and battle) over a
// scripted transport. Helpers feed the answers of the entry and read back what went out.
#pragma once

#include "core/app/Util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattlePrefabs.h"
#include "battle/scenesManager.h"
#include "app/StartScenes.h"
#include "core/protocol/BattleEntryMsg.h"
#include "match/AlertFightType.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "tests/login/login_fixture.h"

namespace match_test {

using login_test::encode;

// A fight-data answer 49 of the given mode.
inline Protocal::fight_enter_data_req::res fight_data(uint32_t type = 0, uint32_t error = 0) {
    Protocal::fight_enter_data_req::res res;
    res.error = error;
    res.data.type = type;
    res.data.nick = "小豆芽";
    res.data.exp = 120;
    res.data.heros = {{{1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 3}}};
    return res;
}

// An entry answer 23 with the given result (the battle fields matter only for 0).
inline Protocal::battle_enter_req::res entry_answer(uint32_t result = 0) {
    Protocal::battle_enter_req::res res;
    res.result = result;
    res.room_num = result == 5 ? 0x00010007 : 0;
    res.sp = 100;
    res.pvpexp = 120;
    res.o_pvpexp = 90;
    res.o_puid = 2002;
    res.o_nick = "机器人";
    res.o_heros = {{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {7, 2}}};
    res.rand_hero_spneed = 10;
    res.pid = 1001;
    return res;
}

class MatchTest : public login_test::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        StartScenes::Register(world);
        world.keep_across_loads(Servers::inst->game_object());
        world.keep_across_loads(bridge->game_object());
        // The data tables live across the battle maps' loads, as the main object keeps them.
        for (size_t i = 0; i < world.root_count(); ++i)
            if (world.root(i)->name() == GameMain::kDbconfig) world.keep_across_loads(world.root(i));
        answer(login_answer());
        ASSERT_TRUE(UILogin::LoginCmpt);
        clear_sent();
    }

    // The login answer of the set-up: a new account's, whose first-battle tutorial runs.
    virtual Protocal::login::res login_answer() const { return login_test::ok_answer(); }
    // The sign-in word of a player who signed one day, today: no day's sign-in opens over the lobby.
    static uint32_t SignedToday() { return uint32_t(Util::GetUTCTimeStamp() / 86400 & 0xFFFF) << 8 | 1; }

    AlertFight* versus() { return AlertFightType::inst->Dialog(0); }
    AlertFight* coop() { return AlertFightType::inst->Dialog(1); }

    // The dialog shown, then quick match (or another entry).
    void enter(AlertFight* dialog, uint32_t type = AlertFight::kQuickMatch, uint32_t room = 0) {
        page::show(dialog);
        dialog->EnterBattle(type, room);
        step();
    }
    template <typename Record>
    void receive_record(uint32_t id, const Record& r) {
        receive(id, encode(r));
    }
    // Steps until the battle routine has ended (or the frames run out).
    void run_routine(int frames = 40) {
        for (int i = 0; i < frames && GameMain::inst->battle_routine_running(); ++i) step();
        step();
    }
    // The whole entry of a battle of that mode: 49, then 23 with result 0, then the map.
    void start_battle(uint32_t mode = 0) {
        enter(mode == 1 ? coop() : versus());
        receive_record(49, fight_data(mode));
        receive_record(23, entry_answer(0));
        run_routine();
    }

    std::vector<Sent> sent_of(uint32_t id) const {
        std::vector<Sent> out;
        for (const Sent& s : sent())
            if (s.id == id) out.push_back(s);
        return out;
    }
};

}  // namespace match_test
