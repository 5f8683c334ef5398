// The battle entry: the fight-data answer 49 and the entry answer 23 by code, the stored battle state, the
// room-number input, and the mended faults (unknown codes proceed no more, a second answer while a map
// loads starts nothing, a missing map returns to the lobby with the session running).
#include <optional>
#include <string>

#include "battle/UIatking.h"
#include "core/app/GameMain.h"
#include "core/data/AccountLvl.h"
#include "core/protocol/ServerMsg.h"
#include "engine/scene.h"
#include "match/Loading.h"
#include "tests/match/match_fixture.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"

namespace match_test {
namespace {

// Walks the way into a battle with scripted server answers: entering a mode sends 48, answer 49
// with code 0 sends the entry 22, and answer 23 with result 0 starts the battle. The tests feed
// these answers in that order, since an entry answer follows an entry that has gone out, and then
// read the sent frames, the toast, the stored fighting state or the pages. The parameterised
// suites hold the tables of codes, modes and typed numbers; the single tests cover full servers,
// rooms and what happens while a map loads.
class EntryTest : public MatchTest {};

// One code of answer 49 and what it leads to. The suite also uses the name as the test's name, so
// it has to be unique and made of letters and digits.
struct FightDataCase {
    const char* name;
    uint32_t error;
    bool entry_sent;
    const char* toast;  // empty: none
};

class FightDataCodes : public MatchTest, public testing::WithParamInterface<FightDataCase> {};

// Code 0 alone sends the entry and opens the match box. The listed refusals show their own text,
// while 3 and 77 end the attempt without a toast.
TEST_P(FightDataCodes, ProceedOnlyOnZero) {
    const FightDataCase& c = GetParam();
    enter(versus());
    ASSERT_EQ(sent_ids(), (std::vector<uint32_t>{48}));
    // The last toast text stays readable, so it is emptied here; otherwise an older message could
    // be taken for this answer's.
    MessageAlert::Show("");
    receive_record(49, fight_data(0, c.error));
    EXPECT_EQ(sent_of(22).size(), c.entry_sent ? 1u : 0u);
    EXPECT_EQ(MessageAlert::shown(), c.toast);
    EXPECT_EQ(TipsAlert::shown().empty(), !c.entry_sent) << "the match box opens only when the entry goes out";
}

INSTANTIATE_TEST_SUITE_P(Cases, FightDataCodes,
                         testing::Values(FightDataCase{"Ok", 0, true, ""},
                                         FightDataCase{"FewHeroes", 1, false, "当前英雄不足五个"},
                                         FightDataCase{"NoTries", 2, false, "当前模式次数不够"},
                                         FightDataCase{"Unlisted3", 3, false, ""},
                                         FightDataCase{"NotOpen", 4, false, "活动还未开启"},
                                         FightDataCase{"MasterVip", 5, false, "大师赛今日次数已用完(可充VIP提升次数)"},
                                         FightDataCase{"Master", 6, false, "大师赛今日次数已用完"},
                                         FightDataCase{"Unknown", 77, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The entry repeats the answered data except for the ad flag: is_ad arrives as 1 and goes out as
// 0, while the changed token goes out as it came. The copy kept in edatas still equals the whole
// answer, flag included.
TEST_F(EntryTest, TheEntryCarriesTheFightDataAsAnswered) {
    enter(versus());
    auto data = fight_data(0);
    data.data.is_ad = 1;
    data.data.token[3] = 9;
    receive_record(49, data);
    const auto entries = sent_of(22);
    ASSERT_EQ(entries.size(), 1u);
    // The stream takes a pointer to writable bytes, hence the cast; the body is only read from
    // here.
    ByteStream body(const_cast<uint8_t*>(entries[0].body.data()), int(entries[0].body.size()));
    const auto tt = proto::read<Protocal::battle_enter_req>(body);
    EXPECT_EQ(tt.pid, UILogin::loginRes.pid);
    EXPECT_EQ(tt.type, AlertFight::kQuickMatch);
    EXPECT_EQ(tt.datas.is_ad, 0u) << "versus and co-op entries never carry the ad flag";
    EXPECT_EQ(tt.datas.token, data.data.token);
    EXPECT_EQ(AlertFightType::inst->edatas, data);
}

// One result of answer 23, with the exact frames, in order, that the client sends in reply.
struct EntryResultCase {
    const char* name;
    uint32_t result;
    bool starts;
    std::vector<uint32_t> sent;  // after the answer (339: the hidden dialog tells its team again)
    const char* toast;
};

class EntryResults : public MatchTest, public testing::WithParamInterface<EntryResultCase> {};

TEST_P(EntryResults, OnlyZeroStartsABattle) {
    const EntryResultCase& c = GetParam();
    enter(versus());
    receive_record(49, fight_data(0));
    // Drops the 48 and 22 sent on the way here, so the list compared below holds only what the
    // entry answer caused.
    clear_sent();
    MessageAlert::Show("");
    receive_record(23, entry_answer(c.result));
    // A start can be seen in two stages, as a routine still loading the map or as a battle scene
    // already in place. Either one counts, so the check does not depend on how many frames the
    // answer took.
    EXPECT_EQ(GameMain::inst->battle_routine_running() || scenesManager::inst != nullptr, c.starts);
    // The battle entered here has mode 0, which is stored as 2; the other results must read 1.
    EXPECT_EQ(prefs().get_int(UILogin::kFighting), c.starts ? 2 : 1);
    EXPECT_EQ(sent_ids(), c.sent);
    EXPECT_EQ(MessageAlert::shown(), c.toast);
}

// Result 3 is the one that sends frames, 30 and then 339. Results 2 and 8 only show a toast, and 5
// and 9 do neither.
INSTANTIATE_TEST_SUITE_P(Cases, EntryResults,
                         testing::Values(EntryResultCase{"Starts", 0, true, {}, ""},
                                         EntryResultCase{"Matching", 2, false, {}, "正在配对中"},
                                         EntryResultCase{"Running", 3, false, {30, 339}, ""},
                                         EntryResultCase{"RoomCreated", 5, false, {}, ""},
                                         EntryResultCase{"ServerFullWithNoOtherServer", 8, false, {}, "战斗服务器繁忙，请稍后再试"},
                                         EntryResultCase{"Unknown", 9, false, {}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Complements the Running case above, which checks the frames: the same answer must also close the
// dialog and the match box, so that nothing of the entry stays open.
TEST_F(EntryTest, ARunningBattleIsRestoredAndTheDialogCloses) {
    enter(versus());
    receive_record(49, fight_data(0));
    receive_record(23, entry_answer(3));
    EXPECT_FALSE(page::shown(versus()));
    EXPECT_TRUE(TipsAlert::shown().empty());
}

// A server that answers "full" although its count showed room: the reselection picks a server, the
// entry goes out again, and after AlertFight::kFullRounds "full" answers the entry ends as when no server
// has room.
TEST_F(EntryTest, AnEntryAnsweredFullAgainAndAgainEnds) {
    // One listed battle server, the session the entry goes to, whose count always shows room.
    Servers& servers = *Servers::inst;
    // The list is static and would outlive this test, so it is reset at the end. The entry names
    // the current battle session, so entries sent after a reselection still go out on the wire
    // being watched.
    Servers::mBattleServers = std::vector<Servers::battle_info>{{"127.0.0.1", 1, "one", 1, 100, servers.getCurrentBattleServer()}};
    enter(versus());
    receive_record(49, fight_data(0));
    ASSERT_EQ(sent_of(22).size(), 1u);
    // Each "full" answer starts a reselection, and the count answer 84 completes it and sends the
    // entry once more, so round 1 ends with 2 entries and round 2 with 3. The loop stops one short
    // of the limit, leaving the last "full" answer for the checks below.
    for (int round = 1; round < AlertFight::kFullRounds; ++round) {
        SCOPED_TRACE(round);
        receive_record(23, entry_answer(8));
        ASSERT_TRUE(servers.auto_re_select_bs_waiter) << "no reselection";
        receive_record(84, battle_players_count{0});
        EXPECT_EQ(sent_of(22).size(), size_t(round) + 1);
    }
    MessageAlert::Show("");
    receive_record(23, entry_answer(8));
    // The last allowed "full" answer starts no further reselection, so the number of entries stays
    // at kFullRounds and the player gets the no-room text.
    EXPECT_FALSE(servers.auto_re_select_bs_waiter);
    EXPECT_EQ(MessageAlert::shown(), AlertFight::kNoRoomText);
    EXPECT_TRUE(TipsAlert::shown().empty());
    EXPECT_EQ(sent_of(22).size(), size_t(AlertFight::kFullRounds));
    Servers::mBattleServers.reset();
}

// The waiting panel opens on the fight data already, before the room exists; its number follows
// with result 5. It is shown as one decimal number: 0x00010007 is 65536 + 7, so the text is 65543.
TEST_F(EntryTest, ACreatedRoomShowsItsNumber) {
    enter(coop(), AlertFight::kCreateRoom);
    receive_record(49, fight_data(1));
    EXPECT_TRUE(coop()->waiting->active_self());
    receive_record(23, entry_answer(5));
    EXPECT_EQ(coop()->RoomNumber->text(), std::to_string(0x00010007));
}

struct FightingCase {
    uint32_t mode;
    int fighting;
};

class FightingPerMode : public MatchTest, public testing::WithParamInterface<FightingCase> {};

// Modes 0 to 3 are stored as the mode plus 2, so mode 3 gives 5. Mode 4 breaks the pattern and
// reads 1, yet the battle server's id must be present for it as well.
TEST_P(FightingPerMode, IsStoredWhenTheBattleStarts) {
    enter(versus());
    receive_record(49, fight_data(GetParam().mode));
    receive_record(23, entry_answer(0));
    EXPECT_EQ(prefs().get_int(UILogin::kFighting), GetParam().fighting);
    EXPECT_TRUE(prefs().has(UILogin::kBattleServerId));
}

INSTANTIATE_TEST_SUITE_P(Modes, FightingPerMode,
                         testing::Values(FightingCase{0, 2}, FightingCase{1, 3}, FightingCase{2, 4}, FightingCase{3, 5},
                                         FightingCase{4, 1}));

struct RoomCase {
    const char* typed;
    std::optional<uint32_t> number;
};

class RoomNumbers : public MatchTest, public testing::WithParamInterface<RoomCase> {};

// Checks the parser by itself and then the same text through the dialog, where a refused number
// must send no 48 and show the hint.
TEST_P(RoomNumbers, JoinOnlyAReadableNumber) {
    const RoomCase& c = GetParam();
    EXPECT_EQ(AlertFight::ParseRoomNumber(c.typed), c.number);
    AlertFight* dialog = versus();
    page::show(dialog);
    dialog->JoininRoom();
    dialog->joininputText->set_text(c.typed);
    MessageAlert::Show("");
    dialog->JoinTypedRoom();
    step();
    EXPECT_EQ(sent_of(48).size(), c.number ? 1u : 0u);
    EXPECT_EQ(MessageAlert::shown(), c.number ? "" : "请输入有效的房间号!");
}

// Only plain decimal digits that fit 32 bits are accepted. Leading zeros are allowed, so "0012" is
// 12. The largest value, 4294967295, passes, and one more is refused instead of wrapping to 0.
// Signs, letters, trailing characters and an empty text are refused too.
INSTANTIATE_TEST_SUITE_P(Cases, RoomNumbers,
                         testing::Values(RoomCase{"0012", 12u}, RoomCase{"-5", std::nullopt}, RoomCase{"abc", std::nullopt},
                                         RoomCase{"", std::nullopt}, RoomCase{"4294967296", std::nullopt},
                                         RoomCase{"4294967295", 4294967295u}, RoomCase{"+7", std::nullopt},
                                         RoomCase{"12a", std::nullopt}));

// The upper 16 bits of the room number are 5 and the lower ones 12, together 327692. No listed
// server matches, but the entry is sent all the same and must carry the whole number unchanged.
TEST_F(EntryTest, AJoinOfARoomOnAServerNotListedGoesToTheCurrentOne) {
    enter(versus(), AlertFight::kJoinRoom, (5u << 16) | 12u);
    receive_record(49, fight_data(0));
    step();
    const auto entries = sent_of(22);
    ASSERT_EQ(entries.size(), 1u);
    ByteStream body(const_cast<uint8_t*>(entries[0].body.data()), int(entries[0].body.size()));
    EXPECT_EQ(proto::read<Protocal::battle_enter_req>(body).room_num, (5u << 16) | 12u);
}

// Looks at the state after loading has finished: the routine has ended, the battle page has
// replaced the lobby, loading page and dialog, and the session paused for the load is enabled
// again. The expected map is the pvpmap of the account level reached with 120 experience.
TEST_F(EntryTest, TheBattleStartsOnTheMapOfTheStrongerPlayer) {
    start_battle(0);
    ASSERT_NE(scenesManager::inst, nullptr);
    EXPECT_FALSE(GameMain::inst->battle_routine_running());
    EXPECT_TRUE(page::shown(UIatking::inst));
    EXPECT_FALSE(page::shown(UIfightmainpage::inst));
    EXPECT_FALSE(page::shown(Loading::inst));
    EXPECT_FALSE(page::shown(versus()));
    EXPECT_TRUE(Servers::inst->getCurrentBattleServer()->enabled()) << "the session runs again";
    EXPECT_EQ(world.service<engine::Scenes>().active_scene(), AccountLvl::GetRecordByExp(120)->pvpmap);
    EXPECT_EQ(UIjiesuan::inst->eName, "机器人");
}

TEST_F(EntryTest, ASecondEntryAnswerWhileTheMapLoadsIsIgnored) {
    enter(versus());
    receive_record(49, fight_data(0));
    receive_record(23, entry_answer(0));
    ASSERT_TRUE(GameMain::inst->battle_routine_running());
    EXPECT_FALSE(Servers::inst->getCurrentBattleServer()->enabled()) << "paused while the map loads";
    auto second = entry_answer(0);
    second.o_nick = "第二个";
    // The session is paused at this point, so a second answer fed through the wire would not be
    // handled yet. The routine is therefore started directly, with a different opponent name to
    // tell the two answers apart.
    GameMain::inst->start_routine(GameMain::inst->OnEnterBattleSuccessfull(nullptr, second));
    EXPECT_NE(line_of("battle start ignored: a battle map is loading"), std::string::npos);
    run_routine();
    // Still the first opponent's name: the ignored answer must not overwrite any of the running
    // start's data.
    EXPECT_EQ(UIjiesuan::inst->eName, "机器人");
}

TEST_F(EntryTest, AMissingMapTemplateReturnsToTheLobbyWithTheSessionRunning) {
    // Registers a template under the map's name that builds nothing, so the map loads as an object
    // without a battle scene.
    world.service<engine::Resources>().register_template("levelmap/" + AccountLvl::GetRecordByExp(120)->pvpmap,
                                                         [](engine::GameObject&) {});
    start_battle(0);
    EXPECT_EQ(scenesManager::inst, nullptr);
    // The failing way out has to enable the session as well; left paused, it would handle no
    // further frames in the lobby.
    EXPECT_TRUE(Servers::inst->getCurrentBattleServer()->enabled());
    EXPECT_TRUE(page::shown(UIfightmainpage::inst));
    EXPECT_FALSE(page::shown(UIatking::inst));
    EXPECT_FALSE(page::shown(Loading::inst));
    EXPECT_NE(line_of("carries no battle scene"), std::string::npos);
}

// The session is paused while the map loads, so a frame arriving then has to stay queued. Handled
// at once, it would reach its handler before scenesManager::inst exists.
TEST_F(EntryTest, FramesThatArriveWhileTheMapLoadsWaitForTheBoard) {
    enter(versus());
    receive_record(49, fight_data(0));
    receive_record(23, entry_answer(0));
    ASSERT_TRUE(GameMain::inst->battle_routine_running());
    int seen_with_board = 0, seen_without = 0;
    // The handler for a message id of the test's own sorts each call by whether the battle scene
    // exists at that moment.
    NetSession::RegisterMsg(900, [&](NetSession*, ByteStream&, uint32_t) {
        (scenesManager::inst ? seen_with_board : seen_without)++;
    });
    wire->incoming.push_back(net_test::frame(900));
    run_routine();
    // The routine has ended and the session runs again; these frames let it read the queued
    // message and pass it to the handler, exactly once.
    step(2);
    EXPECT_EQ(seen_without, 0);
    EXPECT_EQ(seen_with_board, 1);
}

}  // namespace
}  // namespace match_test
