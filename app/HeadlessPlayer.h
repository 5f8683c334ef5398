// Stands in for the person at a headless client: answers the prompts a first run stops at and plays one
// game, through the UI as a player would (taps), so that a run without a window gets a new player into
// the game and through a battle.
//
// The script, one step at a time, each logged as "headless player: ...":
//   "confirms the name '<name>'"         the account-creation page waits with a proposed name
//   "fight button"                       the lobby is up after the login: the fight button (the first tap
//                                        may land on the login background, which then gives way)
//   "quick match"                        the versus dialog is open: its quick-match button (the co-op
//                                        dialog for a co-op game)
//   "with a friend", then "create room"  a game with a friend: the dialog's friend button, then create a
//   or "join a room", "join room <n>"    room (and wait in it), or open the join panel, type the number
//                                        and join
//   "master entry"                       a master-tournament game: the lobby's master button, then the
//                                        master entry
//                                        (the lobby first waits until the battle that ran when the app
//                                        stopped was asked back and answered, or its wait given up)
//   "cancel the match"                   the match box is still up after Servers::AnswerWait seconds
//   "the entry ended without a battle"   nothing shows or is awaited any more: back to the lobby's steps
//   "in battle (sp <sp>, cost <cost>)"   a battle scene is ready (a started or a restored one)
//   "summon (sp <sp>, cost <cost>)"      the summon button, while the shown SP covers its cost
//   "exit"                               the HUD's exit button, then the tips box's confirmation (after
//                                        kSummons summons, or kBattleSeconds in the battle); never with
//                                        stay_in_battle, nor in a layout without the exit button
//   "back in the lobby without a settlement"  the battle ended while its result was lost: the lobby's
//                                        steps again
//   "no"                                 a question still open from the battle (the exit confirmation
//                                        when the result came first) in front of the settlement
//   "continue"                           the settlement page's continue button
//   "OK"                                 the reward panel's OK button (or the OK of the co-op and master
//                                        settlements)
//   "level-up OK"                        the level-up popup, whenever it is up, first
//   "back in the lobby (trophies <n>)"   the lobby is up again; the script is done (but with review)
// With review the player then watches the battle again and opens a chest it won:
//   "board at the result: <digest>"      the battle's result came (live, and again in the replay as
//   "board at the replayed result: ..."  below); the digest of match/BoardDigest.h
//   "menu", "battle history"             the top bar's menu button, then its history entry
//   "history lists <n> battles, the newest '<name>'"
//   "replay '<name>'"                    the newest row's replay button
//   "watching the replay"                the replayed battle's board is up; then the replay's settlement
//                                        as above, and back in the lobby
//   "chest in slot <i> (view <v>)"       the chest the battle won waits in its slot, one that was empty
//                                        when the battle began (none: "no chest")
//   "open the chest in slot <i>"         its timer ran out: the tap that opens it
//   "chest revealed", "review done"      the reveal came; its OK
// With a pause in the script the player also sends the app to the background once, for that many
// seconds of the frame clock (one frame that long, as after a real stop), and brings it back:
//   "pause <s> s in the lobby"           the lobby is up after the login, before the fight button; then,
//                                        when the pause broke the logic session, it waits for a new login
//   "logged in again"                    that login came
//   "pause <s> s in the battle"          kPauseInBattle seconds into a battle
// A new player first answers the tutorial's question ("a new player") and closes the intro comic once
// its closing tip shows ("the comic's end"); the tutorial's step buttons lie over the controls tapped.
// Taps are at least kTapGap seconds of real time apart.
#pragma once

#include <cstdint>
#include <optional>

#include "app/ClientOptions.h"
#include "engine/ui/driver.h"
#include "engine/world.h"

class HeadlessPlayer {
public:
    static constexpr double kTapGap = 0.5;
    static constexpr int kSummons = 3;
    static constexpr double kBattleSeconds = 20;
    // A summon waits for the one before it to be answered (the cost goes up), or this many seconds (three
    // tap gaps: a battle server that never answers still sees the player's summons and his exit well
    // before it would take the silent session as broken).
    static constexpr double kSummonAnswerWait = 1.5;
    static constexpr double kPauseInBattle = 3;
    // An entry with nothing shown or awaited for this long has ended without a battle.
    static constexpr double kEntryIdle = 5;

    struct Script {
        Script(bool stay = false, std::optional<ClientOptions::Pause> pause_once = std::nullopt, uint32_t game = 0,
               bool create = false, std::optional<uint32_t> join = std::nullopt, bool then_review = false)
            : stay_in_battle(stay), pause(pause_once), play(game), create_room(create), join_room(join),
              review(then_review) {}
        // Never leave a battle.
        bool stay_in_battle = false;
        // Send the app to the background once.
        std::optional<ClientOptions::Pause> pause;
        // The game: 0 versus, 1 co-op, 3 master tournament.
        uint32_t play = 0;
        // With a friend (versus and co-op): create a room, or join this one.
        bool create_room = false;
        std::optional<uint32_t> join_room;
        // After the battle: replay it from the history, then open the chest it won.
        bool review = false;
    };

    explicit HeadlessPlayer(engine::World& world) : HeadlessPlayer(world, Script{}) {}
    HeadlessPlayer(engine::World& world, Script script) : world_(world), ui_(world), script_(script) {}

    // Once per frame.
    void frame();

private:
    enum class Step { lobby, matching, battle, leaving, settlement, history, replay, chest, reveal, done };

    bool confirm_name();
    bool first_run_prompts();
    static bool settlement_shown();
    bool tap(const engine::GameObject* object, const char* what);
    bool tap_ready() const;
    double now() const { return world_.clock().realtime_since_startup(); }

    // Sends the app to the background for the script's pause and brings it back.
    void pause_app(const char* where);
    // After a pause in the lobby: true while the new login is awaited.
    bool awaiting_login();
    void in_lobby();
    void start_matching();
    // Waiting for the battle of an entry: the match box is cancelled after Servers::AnswerWait seconds.
    void in_matching();
    void in_battle();
    void in_settlement();
    // The review's steps.
    void watch_results();
    void in_history();
    void in_replay();
    void at_chest();
    void in_reveal();

    engine::World& world_;
    engine::ui::Driver ui_;
    Script script_;
    Step step_ = Step::lobby;
    double last_tap_ = -1;
    double battle_since_ = 0;
    double matching_since_ = 0;
    double last_cancel_ = -1e9;
    double idle_since_ = -1;
    int summons_ = 0;
    uint32_t summoned_at_cost_ = 0;  // the cost shown at the last summon
    double summoned_at_ = -1;
    bool paused_ = false;
    bool awaiting_login_ = false;
    int logins_before_pause_ = 0;
    // The review: the replay was started; the chest's slot was reported.
    bool replayed_ = false;
    bool replay_board_ = false;
    int chest_reported_ = -1;
    // The reveal has shown (its close ends the review).
    bool revealed_ = false;
    // The lobby slots that held a chest when the battle began (bit i: slot i): the battle's chest is
    // in another one.
    unsigned chests_before_ = 0;
    bool battle_seen_ = false;
};
