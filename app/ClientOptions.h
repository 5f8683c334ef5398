// The command line of td-client.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/platform/qweqwe.h"
#include "engine/log.h"

// Plain values with their defaults: a default-constructed object is exactly what Parse() returns
// for an empty command line. An optional field keeps "not given" apart from a chosen value and
// leaves the fallback to the code that reads it. The ranges named below are enforced by Parse()
// alone, so code that sets a field directly has to keep them itself.
struct ClientOptions {
    // Written by hand and not derived from the fields. A changed default, limit or option name has
    // to be changed here as well as in the member or in Parse(), or the help text will no longer
    // match what the program accepts.
    static constexpr std::string_view kUsage =
        "usage: td-client [--headless] [--host H] [--port P] [--uid N] [--seconds S] [--lang N] [--data-dir D]\n"
        "                 [--assets DIR]\n"
        "                 [--stay-in-battle] [--hero-tour] [--log-level L] [--verbose] [--pause WHERE:SECONDS]\n"
        "                 [--play versus|coop|master] [--room create|NUMBER] [--review] [--size WxH] [--software]\n"
        "                 [--report-memory]\n"
        "                 [--screenshot FILE [--after S]] [--gallery DIR] [--answer-wait S]\n"
        "                 [--pay success|failure|cancel] [--shop-tour] [--paid-tour] [--progress-tour]\n"
        "                 [--road-task-tour] [--chest-tour] [--modes-tour] [--tutorial-tour] [--tv-tour]\n"
        "                 [--social-tour host|guest]\n"
        "                 [--upload-replay FILE [--upload-base URL]] [--record-movie N [--encoder PROGRAM]]\n"
        "  --host H      logic server host (default: the test bridge's built-in host, 127.0.0.1)\n"
        "  --port P      logic server port, 1 to 65535 (default 30004)\n"
        "  --uid N       platform user id, 1 or more (default: a random id from 1 to 999999999)\n"
        "  --seconds S   run S seconds of real time, then leave the app (default: until interrupted)\n"
        "  --lang N      language: 0 Simplified Chinese, 1 English, 2 Traditional Chinese, 3 Japanese,\n"
        "                4 Korean (default: the system's)\n"
        "  --data-dir D  the app's data folder\n"
        "  --assets DIR  read the tables, texts, sounds and templates from DIR (default: $TD_ASSETS, else\n"
        "                the folder installed beside the program, else the source tree's assets/)\n"
        "  --headless    run without a window (without a display the client runs headless anyway); the\n"
        "                headless player plays one quick match: summons while SP allows, leaves the battle\n"
        "                and the settlement\n"
        "  --stay-in-battle  the headless player never leaves a battle (the run ends inside it)\n"
        "  --hero-tour   the headless player visits the heroes instead: the hero tab, one team change and\n"
        "                one level-up\n"
        "  --size WxH    the window's size in pixels, 64 to 8192 each (default 540x960)\n"
        "  --software    draw with the software renderer\n"
        "  --report-memory  (developers) in a window, log the window's own memory as it changes (\"memory:\n"
        "                pictures N bytes in K, ...\"), while the headless player plays as without a window\n"
        "  --screenshot FILE  write a PNG of the frame at --after seconds of game time, then leave the app\n"
        "                (exit code 0 when it was written); without a window it is drawn off screen\n"
        "  --after S     seconds of game time before the screenshot (default 1)\n"
        "  --gallery DIR open every page in turn, drawn off screen, and write one PNG of each into DIR,\n"
        "                then leave the app (exit code 0 when every page was written); with --lang other\n"
        "                than 0 only the pages with text, named NAME_<language>.png\n"
        "  --pause WHERE:SECONDS  the headless player sends the app to the background once, for SECONDS of\n"
        "                the frame clock (no real waiting), in the lobby after the login ('lobby') or a few\n"
        "                seconds into a battle ('battle')\n"
        "  --play MODE   the headless player's game: versus (default), coop or master\n"
        "  --room R      versus or co-op with a friend: create a room, or join room number R\n"
        "  --review      after the battle the headless player replays it from the battle history, then\n"
        "                opens the chest it won once the chest's timer has run out\n"
        "  --answer-wait S  seconds the player waits behind a busy box for an answer before the session\n"
        "                counts as broken and is reconnected (default 15)\n"
        "  --pay OUTCOME how a payment ends without a window: success (default), failure or cancel (in a\n"
        "                window a dialog asks); no money is taken either way\n"
        "  --shop-tour   the headless player buys in the shop instead: a diamond pack and the month card\n"
        "                through pay orders, then claims the card's first day\n"
        "  --modes-tour  the headless player visits the competitive modes instead: the rankings, the master\n"
        "                tournament (VIP card, rewards, shop, a battle with emotes), the arena and co-op daily\n"
        "  --progress-tour  the headless player takes the day's rewards instead: sign-in, an achievement,\n"
        "                the mail, a code, a wheel draw and a growth-plan task\n"
        "  --social-tour ROLE  two headless players meet instead: the host talks in the world chat, founds\n"
        "                a guild, accepts the guest, opens a chest and invites to a versus room; the guest\n"
        "                answers, applies, and joins the room from the invitation\n"
        "  --paid-tour   the headless player visits the paid activities instead: cells, chests, gifts, rows\n"
        "  --tutorial-tour  the headless player follows the first-battle tutorial instead\n"
        "  --tv-tour     the headless player watches a replay of the replay TV instead\n"
        "  --upload-replay FILE  (developers) posts FILE to the replay upload service at --upload-base URL\n"
        "                (default http://127.0.0.1:30007)\n"
        "  --record-movie N  (developers) records N drawn frames as JPEG images into tImg/ and makes them a\n"
        "                video movie/record.mp4 with the encoder --encoder PROGRAM (default ffmpeg)\n"
        "  --road-task-tour  after the headless player's battle, the player claims a trophy-road reward and a\n"
        "                task, replaces a task after an ad, takes a doubled gift and claims an ad task\n"
        "  --chest-tour  the headless player opens chests instead: unlocks the chest in slot 0, speeds it up\n"
        "                for diamonds, reveals it tap by tap, then opens the seed chest all at once\n"
        "  --log-level L the lowest level logged: info, error or exception (default info)\n"
        "  --verbose     log every frame received and sent too\n"
        "  --help        show this text\n";
    // Language numbers run from 0 to kLanguages - 1. Raising this widens what Parse() accepts,
    // while the usage text and the message for a bad --lang still name 4 as the last one.
    static constexpr int kLanguages = 5;

    // A pause the headless player makes: where, and how long the app stays in the background.
    struct Pause {
        enum class Where { lobby, battle };
        // These defaults serve a default-constructed Pause only; Parse() fills in both members or
        // refuses the option.
        Where where = Where::lobby;
        double seconds = 0;
        // Compares the place and the exact number of seconds, without a tolerance. It also makes
        // two optional pauses comparable.
        friend bool operator==(const Pause&, const Pause&) = default;
    };

    // Any non-empty text is accepted; whether it names a reachable host is not checked while
    // parsing.
    std::string host = "127.0.0.1";
    // Parse() keeps this within 1 to 65535, so it fits an unsigned 16-bit port.
    int port = 30004;
    // Never 0 when it comes from Parse(). Unset means that no id was chosen, and the random one
    // the usage text mentions has to be made elsewhere.
    std::optional<uint64_t> uid;
    // Unset stands for a run without a time limit. Parse() refuses 0, so a zero does not express
    // that.
    std::optional<double> seconds;
    // Unset is different from 0, which is a real choice of language.
    std::optional<int> lang;
    // This folder and the assets folder are kept as typed: Parse() refuses an empty text but does
    // not look at the disk.
    std::optional<std::string> data_dir;
    std::optional<std::string> assets;
    // Records only that the switch was given. A client that goes headless for lack of a display
    // does not show here.
    bool headless = false;
    bool stay_in_battle = false;
    // The tour switches are independent fields, and Parse() does not stop two from being set
    // together. Which one takes effect is up to the code that reads them.
    bool hero_tour = false;
    bool shop_tour = false;
    std::optional<std::string> social_tour;  // "host" or "guest"
    bool road_task_tour = false;
    bool chest_tour = false;
    bool modes_tour = false;
    bool progress_tour = false;
    bool paid_tour = false;
    bool tutorial_tour = false;
    bool tv_tour = false;
    // The developer's tools (app/DevTools.h).
    std::optional<std::string> upload_replay, upload_base, encoder;
    // At least 1 when set; unset means no recording.
    std::optional<int> record_movie;
    // Has a definite default and not an optional, so a run without --pay still has an outcome to
    // use.
    qweqwe::PayOutcome pay = qweqwe::PayOutcome::success;
    bool review = false;
    // Holds one pause at most: a second --pause replaces the first.
    std::optional<Pause> pause;
    // The headless player's game: 0 versus, 1 co-op, 3 master tournament; and a room to create or join.
    uint32_t play = 0;
    // At most one of this and join_room is set after Parse(); with neither, no room was asked for.
    bool create_room = false;
    std::optional<uint32_t> join_room;
    // The default lets everything from info upwards through. verbose is separate and does not
    // change this level.
    engine::LogLevel log_level = engine::LogLevel::Info;
    bool verbose = false;
    // Only a request: Parse() still succeeds, and the caller has to check this and print kUsage.
    bool help = false;
    // Both are set together by --size, each from 64 to 8192. The default is an upright 9:16
    // window.
    int width = 540, height = 960;
    bool software = false;
    bool report_memory = false;
    std::optional<std::string> screenshot;
    // Always has a value, so it means something only when screenshot is set. It counts game time,
    // whereas seconds above counts real time.
    double after = 1;
    std::optional<std::string> gallery;
    // The default of 15 named in the usage text is not stored here; unset leaves the waiting time
    // as it is.
    std::optional<double> answer_wait;

    // The options of the arguments (the program name left out); nullopt with error set for an unknown
    // option, a missing value or a bad one. "--name value" and "--name=value" are both accepted.
    static std::optional<ClientOptions> Parse(std::span<const std::string_view> args, std::string& error);

    // The options this run was started with (defaults until the program sets them): the localisation
    // reads the language choice from here.
    static ClientOptions launched;
};
