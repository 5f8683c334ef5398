// td-client: the game client. It starts like the app: the splash scene with the test bridge, then the
// main scene whose main object starts the server manager, which connects to the logic server and logs in.
// With a display (and without --headless) it shows the game in a window, plays its sound and takes the
// mouse and the keyboard; otherwise it runs headless. After the given seconds of real time (or on SIGINT /
// SIGTERM, when the window closes, when the app asks to quit, or once the screenshot is written) it leaves
// the app: every session is closed. SIGTSTP (Ctrl-Z) and SIGCONT send the app to the background and
// bring it back.
//
// Exit codes: 0 when the app was left with the logic session connected (with --screenshot: when the
// picture was written), 1 when the logic server was never reached or the session was lost (the picture
// could not be written), 2 for a bad command line.
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ClientOptions.h"
#include "app/Gallery.h"
#include "core/app/GameMain.h"
#include "app/HeadlessPlayer.h"
#include "app/HeroTour.h"
#include "app/PauseSignals.h"
#include "app/PayConfirmDialog.h"
#include "app/ModesTour.h"
#include "app/PaidTour.h"
#include "app/ShopTour.h"
#include "app/SocialTour.h"
#include "app/RoadTaskTour.h"
#include "app/ChestTour.h"
#include "app/ProgressTour.h"
#include "app/DevTools.h"
#include "app/ShopTour.h"
#include "app/TutorialTour.h"
#include "app/TvTour.h"
#include "app/StartScenes.h"
#include "core/net/NetSession.h"
#include "core/app/Servers.h"
#include "core/platform/qweqwe.h"
#include "core/text/LocalLanguage.h"
#include "engine/assets_dir.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "engine/platform.h"
#include "engine/render/window_module.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace {

// The test bridge on the logic server port of the command line.
class ClientBridge : public qweqwe {
public:
    explicit ClientBridge(int port) : port_(port) {}
    int getServerPort() override { return port_; }

private:
    int port_;
};

std::string describe(const NetSession& s) {
    const bool logic = Servers::inst && Servers::inst->mLogicServer == &s;
    return std::string(logic ? "logic " : "battle ") + s.mHost + ":" + std::to_string(s.mPort);
}

// Logs every state change of the sessions of the main object.
class SessionWatch {
public:
    void check() {
        if (!GameMain::inst || !GameMain::inst->alive()) return;
        const auto sessions = GameMain::inst->game_object()->get_components<NetSession>();
        shown_.resize(sessions.size(), NetSession::NetStat::none);
        for (size_t i = 0; i < sessions.size(); ++i) {
            const NetSession& s = *sessions[i];
            if (s.mStat == shown_[i]) continue;
            shown_[i] = s.mStat;
            if (s.IfNetError())
                engine::Log::info("td-client: session error: ", to_string(s.mStat), " (", describe(s), ")");
            else
                engine::Log::info("td-client: session ", to_string(s.mStat), " (", describe(s), ")");
        }
    }

private:
    std::vector<NetSession::NetStat> shown_;
};

// Leaving the app: every battle session of the list and the logic session are closed. Returns whether
// the logic session was connected.
bool leave_app() {
    Servers* manager = Servers::inst;
    if (!manager) {
        engine::Log::info("td-client: no server manager");
        return false;
    }
    auto closing = [](const NetSession* s) {
        if (s) engine::Log::info("td-client: session closed (", to_string(s->mStat), "), ", describe(*s));
    };
    if (Servers::mBattleServers)
        for (const auto& entry : *Servers::mBattleServers) closing(entry.ns);
    NetSession* logic = manager->mLogicServer;
    const bool connected = logic && logic->mStat == NetSession::NetStat::allright;
    if (!logic) engine::Log::info("td-client: the logic session was never created");
    closing(logic);
    manager->OnApplicationQuit();
    return connected;
}

volatile std::sig_atomic_t g_interrupted = 0;

void on_signal(int) { g_interrupted = 1; }

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ClientOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "td-client: %s\n%.*s", error.c_str(), int(ClientOptions::kUsage.size()),
                     ClientOptions::kUsage.data());
        return 2;
    }
    if (options->help) {
        std::fwrite(ClientOptions::kUsage.data(), 1, ClientOptions::kUsage.size(), stdout);
        return 0;
    }
    ClientOptions::launched = *options;
    engine::Log::set_min_level(options->log_level);
    engine::Log::set_verbose(options->verbose);
    if (!engine::AssetsDir::choose(options->assets)) return 2;
    if (options->answer_wait) Servers::AnswerWait = *options->answer_wait;

    std::vector<std::string_view> dir_args;
    if (options->data_dir) dir_args = {engine::DataDir::kOption, *options->data_dir};
    const auto data_dir = engine::DataDir::resolve(dir_args, [](const char* name) { return std::getenv(name); });
    if (!engine::DataDir::ensure(data_dir)) return 1;
    engine::Log::info("td-client: data folder ", data_dir.string());

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    engine::World world;
    world.prefs().open(data_dir / engine::Prefs::kFileName);
    auto& platform = world.service<engine::Platform>();
    platform.set_data_dir(data_dir);

    qweqwe::TestHost = options->host;
    qweqwe::FixedUid = options->uid;
    qweqwe::HeadlessPay = options->pay;
    if (options->lang) {
        // The language of the command line is the player's choice, as if made in the settings.
        engine::Log::info("td-client: language ", *options->lang);
        world.prefs().set_int(LocalLanguage::kPrefKey, *options->lang);
        LocalLanguage::mLocalLanguageType = *options->lang;
    }
    const int port = options->port;
    std::unique_ptr<engine::render::Surface> window;
    // In a window the main scene's pages are built after its first picture, the login screen, in the same
    // frame: that picture waits only for the login screen, and the pages run from the next frame as before.
    std::function<void()> pages_pending;
    StartScenes::Register(
        world, [port](engine::GameObject& o) { o.add_component<ClientBridge>(port); },
        [&window, &pages_pending](std::function<void()> build_pages) {
            if (window) pages_pending = std::move(build_pages);
            else build_pages();
        });

    // The gallery draws off screen, without a window.
    const bool headless = options->headless || options->gallery;
    // The window backend is loaded only for a window or a picture: a headless run does without it.
    const engine::render::WindowModule* backend = nullptr;
    if (!headless || options->screenshot || options->gallery || options->record_movie)
        backend = engine::render::WindowModule::load(engine::render::WindowModule::beside_program());
    std::unique_ptr<engine::render::Surface> offscreen;
    if (!headless) {
        if (!backend)
            engine::Log::info("td-client: no window backend: running headless");
        else if (backend->display_available())
            window = backend->open_window(world, {options->width, options->height, "td-client", options->software,
                                                     options->report_memory});
        else
            engine::Log::info("td-client: no display: running headless");
    }
    if (window) {
        // In a window a payment asks the person.
        engine::GameObject* dialog = world.create("PayConfirmDialog");
        world.keep_across_loads(dialog);
        dialog->add_component<PayConfirmDialog>();
    } else if ((options->screenshot || options->gallery || options->record_movie) && backend) {
        offscreen = backend->open_offscreen(world, options->width, options->height);
    }

    engine::MainLoop loop(world);
    SessionWatch watch;
    // Without a window the headless player (or the hero tour) stands in for the person.
    std::optional<HeadlessPlayer> player;
    std::optional<HeroTour> tour;
    std::optional<ShopTour> shop_tour;
    std::optional<SocialTour> social_tour;
    std::optional<RoadTaskTour> road_task_tour;
    std::optional<ChestTour> chest_tour;
    std::optional<ModesTour> modes_tour;
    std::optional<ProgressTour> progress_tour;
    std::optional<PaidTour> paid_tour;
    std::optional<TutorialTour> tutorial_tour;
    std::optional<TvTour> tv_tour;
    std::optional<Gallery> gallery;
    std::optional<bool> gallery_done;
    if (options->gallery) {
        if (offscreen) gallery.emplace(world, *offscreen, *options->gallery, options->lang.value_or(0));
        else gallery_done = false;
    } else if (!window && options->hero_tour) tour.emplace(world);
    else if (!window && options->shop_tour) shop_tour.emplace(world);
    else if (!window && options->chest_tour) chest_tour.emplace(world);
    else if (!window && options->social_tour) social_tour.emplace(world, *options->social_tour == "host");
    else if (!window && options->modes_tour) modes_tour.emplace(world);
    else if (!window && options->progress_tour) progress_tour.emplace(world);
    else if (!window && options->paid_tour) paid_tour.emplace(world);
    else if (!window && options->tutorial_tour) tutorial_tour.emplace(world);
    else if (!window && options->tv_tour) tv_tour.emplace(world);
    else if (!window || options->report_memory) player.emplace(world, HeadlessPlayer::Script{options->stay_in_battle, options->pause, options->play, options->create_room, options->join_room, options->review});
    std::optional<DevTools> dev_tools;
    if (DevTools::Options dev{options->upload_replay, options->upload_base, options->record_movie, options->encoder}; dev.any())
        dev_tools.emplace(world, dev, window ? window.get() : offscreen.get(), !window);
    // The trophy-road and task tour runs beside the headless player's battle.
    if (!options->gallery && !window && options->road_task_tour) road_task_tour.emplace(world);
    std::optional<bool> shot;
    bool audio_opened = false;
    PauseSignals pause_signals;
    // The splash scene is there when the app starts; the main scene loads from it.
    world.service<engine::Scenes>().load_first_scene(StartScenes::kSplash);
    loop.run(
        [&] {
            watch.check();
            pause_signals.poll(platform);
            if (player) player->frame();
            if (tour) tour->frame();
            if (shop_tour) shop_tour->frame();
            if (social_tour) social_tour->frame();
            if (road_task_tour) road_task_tour->frame();
            if (chest_tour) chest_tour->frame();
            if (modes_tour) modes_tour->frame();
            if (progress_tour) progress_tour->frame();
            if (paid_tour) paid_tour->frame();
            if (tutorial_tour) tutorial_tour->frame();
            if (tv_tour) tv_tour->frame();
            if (dev_tools) dev_tools->frame();
            if (gallery && !gallery_done && gallery->frame()) gallery_done = gallery->missing() == 0;
            const bool shoot = options->screenshot && world.clock().time() >= options->after;
            if (window) {
                window->pump();
                if (shoot) shot = window->save_png(*options->screenshot);
                else window->present();
                if (pages_pending) std::exchange(pages_pending, nullptr)();
                // The sound card opens after the first picture of the main scene, the login screen, and
                // before its pages first run (the music starts then; the splash plays nothing): finding it,
                // or finding none, takes a while (up to a tenth of a second) that the login screen need not
                // wait for.
                if (!audio_opened && world.service<engine::Scenes>().active_scene() != StartScenes::kSplash) {
                    audio_opened = true;
                    if (auto audio = backend->open_audio()) world.service<engine::Audio>().set_backend(std::move(audio));
                }
            } else if (shoot && offscreen) {
                offscreen->present();
                shot = offscreen->save_png(*options->screenshot);
            } else if (shoot) {
                shot = false;
            }
            if (shot) engine::Log::info("td-client: screenshot ", *shot ? "written to " : "failed: ", *options->screenshot);
            return g_interrupted != 0 || platform.quit_requested() || shot.has_value() || gallery_done.has_value();
        },
        options->seconds.value_or(0));

    const bool connected = leave_app();
    world.prefs().save();
    engine::Log::info("td-client: left the app (logic session ", connected ? "connected" : "not connected", ")");
    if (options->screenshot) return shot.value_or(false) ? 0 : 1;
    if (options->gallery) return gallery_done.value_or(false) ? 0 : 1;
    return connected ? 0 : 1;
}
