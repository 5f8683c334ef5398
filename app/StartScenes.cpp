/*
 * Tells the engine how to build each scene and builds the main one. Register() enters the splash,
 * main and empty scenes, an empty scene per battle map, and the templates that have to exist. The
 * main scene comes in two parts: build_login_screen() makes the root object, the camera and the
 * login picture, then build_pages() hangs the other pages under the same root and adds GameMain
 * last. The second part runs at once, or through a callback that lets the login screen show first.
 * Within it, pages made early are used by later ones, so the order of the calls matters.
 */
#include "app/StartScenes.h"

#include <exception>
#include <string>
#include <utility>

#include "battle/BattlePrefabs.h"
#include "battle/UIatking.h"
#include "battle/BattleHud.h"
#include "app/DontDestroy.h"
#include "core/app/GameMain.h"
#include "app/LoginPages.h"
#include "app/Login_bg.h"
#include "app/PageHooks.h"
#include "app/splash.h"
#include "core/data/dbconfig.h"
#include "core/platform/qweqwe.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "heroes/HeroLvlupPage.h"
#include "heroes/HeroPageView.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIheromainpage.h"
#include "match/AlertFightType.h"
#include "match/BattleRoutines.h"
#include "match/Loading.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "match/ZhiwuTVpage.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/Duihuanma.h"
#include "progression/GrowthplanPage.h"
#include "progression/Mail.h"
#include "progression/RecRewards.h"
#include "progression/SmallRedPoint.h"
#include "progression/TaskPage.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/UIshopmainpage.h"
#include "shop/buy_active.h"
#include "social/GuildPage.h"
#include "social/RankListPve.h"
#include "social/Rankinglist.h"
#include "social/UIBattleRandFight.h"
#include "social/PveSecondPage.h"
#include "social/UIdashiMain.h"
#include "social/UIdashiShop.h"
#include "social/ActivityTabPage.h"
#include "social/UIsuijiCheckHero.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/BgItemMove.h"
#include "shop/PaidLinks.h"
#include "shop/PayMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/Menupage.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/SetPage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace {

// A page object below parent carrying T, shown or hidden. The page is made on a hidden object, so that
// a page hidden in the scene never runs its show and hide hooks while the scene is built.
template <typename T>
T* add_page(engine::World& w, engine::GameObject* parent, const char* name, bool shown) {
    // The final set_active() comes after the component is on the object, so a page added as shown
    // becomes active with its component in place. What the caller adds to the returned page comes
    // after that, when a shown page is already active.
    engine::GameObject* object = w.create(name, parent);
    object->set_active(false);
    T* page = object->add_component<T>();
    object->set_active(shown);
    return page;
}

// Files are numbered from 1 but the result from 0: with a count of 3, entries 0 to 2 hold the
// sprites folder + "1" to folder + "3". A count of 0 gives an empty list.
std::vector<GameMain::SpriteRef> icons(engine::Resources& resources, const std::string& folder, int count) {
    std::vector<GameMain::SpriteRef> out;
    for (int i = 1; i <= count; ++i) {
        const std::string path = folder + std::to_string(i);
        auto sprite = resources.load<engine::Sprite>(path);
        // A picture that cannot be loaded gets an empty 64 by 64 sprite under its path. The list
        // thus keeps its full length, and the icons after a gap keep their index.
        if (!sprite) sprite = resources.register_asset(path, engine::Sprite{{}, {}, {64, 64}, {}});
        out.push_back(std::move(sprite));
    }
    return out;
}

}  // namespace

// Has to run before one of these scenes is loaded. The two callbacks are copied into the scene
// builders, which are called later and can be called more than once.
void StartScenes::Register(engine::World& world, BridgeFactory make_bridge, PagesLater pages_later) {
    PageHooks::Connect();
    // Filled in before the splash scene captures it: that scene calls the factory without a test,
    // and calling an empty std::function throws.
    if (!make_bridge) make_bridge = [](engine::GameObject& o) { o.add_component<qweqwe>(); };
    auto& scenes = world.service<engine::Scenes>();
    scenes.register_scene(std::string(kSplash), [make_bridge](engine::World& w) {
        // The bridge's object comes first, so that it exists by the time the splash component is
        // added.
        make_bridge(*w.create("channel"));
        w.create("splash")->add_component<splash>();
    });
    scenes.register_scene(std::string(kMain), [pages_later](engine::World& w) { BuildMainScene(w, pages_later); });
    scenes.register_scene(std::string(kEmpty), [](engine::World&) {});
    // The template files first: "CommonEff" and the battle's templates come from assets/prefabs.
    auto& prefabs = world.service<engine::Prefabs>();
    RegisterBattlePrefabs(prefabs);
    // One scene per battle map; the map's content comes from its template "levelmap/" + name.
    constexpr std::string_view kMaps = "levelmap/";
    // rfind() with position 0 matches only at the start of the path. The prefix is 9 characters
    // long, so "levelmap/a" gives the scene "a". A name that is registered already is passed over,
    // which also keeps a map from replacing one of the scenes above.
    for (const std::string& path : prefabs.paths())
        if (path.rfind(kMaps, 0) == 0 && !scenes.has_scene(path.substr(kMaps.size())))
            scenes.register_scene(path.substr(kMaps.size()), [](engine::World&) {});
    // Comes after the prefabs, because it adds templates only where there are none yet.
    RegisterTemplates(world.service<engine::Resources>());
}

void StartScenes::RegisterTemplates(engine::Resources& resources) {
    if (!resources.has_template(GameMain::kDbconfig)) dbconfig::Register(resources);
    // Asks again for kDbconfig, which gets an empty template only if the registration above left
    // none. An empty template does nothing to its object, but the path can be loaded.
    for (const char* path : {GameMain::kDbconfig, GameMain::kCommonEff})
        if (!resources.has_template(path)) resources.register_template(path, [](engine::GameObject&) {});
    battle_hud::RegisterTemplates(resources);
}

namespace {

// The main object with its camera and the login screen: the scene's first picture.
struct LoginScreen {
    engine::GameObject* main = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* login_bg = nullptr;
};

// The three objects are returned as plain pointers. The camera and the login background are
// children of main, so they go when it goes.
LoginScreen build_login_screen(engine::World& w) {
    engine::GameObject* main = w.create("GameMain");
    main->add_component<DontDestroy>();
    engine::GameObject* camera = w.create("UICamera", main);
    auto* ui_camera = camera->add_component<engine::Camera>();
    // World units of the UI are screen pixels with the origin at the lower-left corner.
    const engine::Vec2 screen = w.service<engine::ui::Screen>().size();
    ui_camera->orthographic = true;
    // Half of the view's height. On a screen of 1920 by 1080 this is 540, and with the camera at
    // (960, 540) the view runs from 0 to 1080 upwards, which puts the origin in the corner. The
    // size is read once, here.
    ui_camera->orthographic_size = screen.y / 2;
    ui_camera->clear_flags = engine::CameraClearFlags::SolidColor;
    // What a window shows behind the pages: a meadow green.
    ui_camera->background_color = {0.49f, 0.71f, 0.45f, 1};
    camera->set_position({screen.x / 2, screen.y / 2, -1000});

    engine::GameObject* login_bg = w.create("Login_bg", main);
    auto* login_page = login_bg->add_component<Login_bg>();
    // The scene's own login picture, over the whole screen.
    auto* bg_rect = login_bg->add_component<engine::ui::RectTransform>();
    // Anchors at both corners of the parent and a size difference of zero make the picture as
    // large as its parent, whatever size that is.
    bg_rect->set_anchors({0, 0}, {1, 1});
    bg_rect->set_size_delta({0, 0});
    login_bg->add_component<engine::ui::Image>()->set_sprite(
        w.service<engine::Resources>().load<engine::Sprite>(StartScenes::kLoginBackground));
    w.create("picture", login_bg);
    // The rest of the login screen with the scene, so that its first picture is the whole login screen.
    login_page->build();
    return {main, camera, login_bg};
}

// Everything else of the main object, after the login screen: the pages, then GameMain.
void build_pages(engine::World& w, const LoginScreen& screen) {
    engine::GameObject* main = screen.main;
    // These go straight onto their objects, without the hidden phase of add_page().
    w.create("TipsAlert", main)->add_component<TipsAlert>();
    w.create("MessageAlert", main)->add_component<MessageAlert>();
    w.create("AudioMgr", main)->add_component<AudioMgr>();
    w.create("PayMgr", main)->add_component<PayMgr>();
    w.create("PaidReveal", main)->add_component<PaidReveal>();

    // The lobby and its four chest slots.
    auto* lobby = add_page<UIfightmainpage>(w, main, "UIfightmainpage", true);
    for (int i = 1; i <= 4; ++i) {
        // A row under the team, clear of the buttons around it.
        engine::GameObject* box = widgets::rect(lobby->game_object(), "tbox" + std::to_string(i), {180, 140},
                                                {-400.0f + 200.0f * float(i - 1), -330});
        auto* slot = box->add_component<BaoxiangSlot>();
        // Slot numbers start at 1, while the lists start at 0: slot 1 is entry 0 of mTboxs and of
        // mTboxes below.
        slot->num = i;
        slot->mBoxPoint = w.create("point", box);
        lobby->mTboxs.push_back(box);
    }
    auto* tboxes = lobby->game_object()->add_component<Tboxes>();
    for (engine::GameObject* box : lobby->mTboxs) tboxes->mTboxes.push_back(box->get_component<BaoxiangSlot>());
    add_page<SmallRedPoint>(w, main, "SmallRedPoint", true);
    // Made this early because the hero page's red point, the flying coins and the list of tab
    // pages further down all take something from it.
    auto* tabs = add_page<UIselectbtns>(w, main, "UIselectbtns", true);
    add_page<BgItemMove>(w, main, "BgItemMove", true);

    add_page<UIshopmainpage>(w, main, "UIshopmainpage", false);
    auto* heroes = add_page<UIheromainpage>(w, main, "UIheromainpage", false);
    auto* hero_view = heroes->game_object()->add_component<HeroPageView>();
    // The red point belongs to the hero page's view but hangs on the tab's toggle, so it can be
    // seen while the hero page itself is hidden. It starts switched off, with an empty count.
    hero_view->RedPoint = widgets::image(tabs->UIheroToggle->game_object(), "RedPoint", {44, 44}, {70, 60}, {1, 0, 0, 1})->game_object();
    widgets::text(hero_view->RedPoint, "count", "", {44, 44}, {}, 24);
    hero_view->RedPoint->set_active(false);
    add_page<UIHeroPopup>(w, main, "UIHeroPopup", false);
    add_page<UIHeroPopup2>(w, main, "UIHeroPopup2", false);
    add_page<UIChangeHero>(w, main, "UIChangeHero", false);
    add_page<UIHeroDetail>(w, main, "UIHeroDetail", false);
    add_page<HeroLvlupPage>(w, main, "HeroLvlupPage", false);
    add_page<Heromessage>(w, main, "Heromessage", false);
    add_page<UIspecialMainpage>(w, main, "UIspecialMainpage", false);
    add_page<GuildPage>(w, main, "GuildPage", false);
    add_page<UIdashiMain>(w, main, "UIdashiMain", false);
    add_page<UIdashiReward>(w, main, "UIdashiReward", false);
    add_page<UIDashiCard>(w, main, "UIDashiCard", false);
    add_page<PveSecondPage>(w, main, "PveSecondPage", false);
    add_page<UIBattleRandFight>(w, main, "UIBattleRandFight", false);
    add_page<UIsuijiCheckHero>(w, main, "UIsuijiCheckHero", false);
    add_page<TaskPage>(w, main, "TaskPage", false);
    add_page<Mail>(w, main, "Mail", false);
    add_page<BaoxiangAlert>(w, main, "BaoxiangAlert", false);
    add_page<RecRewards>(w, main, "RecRewards", false);
    add_page<GrowthplanPage>(w, main, "GrowthplanPage", false);
    add_page<flower_page>(w, main, "flower_page", false);
    add_page<buy_active>(w, main, "buy_active", false);
    add_page<FirstPayPage>(w, main, "FirstPayPage", false);
    add_page<AdTask>(w, main, "AdTask", false);
    add_page<CumelativePay>(w, main, "CumelativePay", false);
    add_page<UIjiesuan>(w, main, "UIjiesuan", false);
    add_page<UIjiesuanxietong>(w, main, "UIjiesuanxietong", false);
    add_page<UIjiesuandashi>(w, main, "UIjiesuandashi", false);
    add_page<UIdashiVictory>(w, main, "UIdashiVictory", false);
    add_page<Loading>(w, main, "Loading", false);
    auto* fly = add_page<FlyCoinKey>(w, main, "FlyCoinKey", true);
    // The targets are objects of the tab bar and the lobby, so both must have been built. Note
    // that the kKey entry points at the diamonds counter.
    fly->mPoints[FlyCoinKey::kCoin] = tabs->mCoins->game_object();
    fly->mPoints[FlyCoinKey::kKey] = tabs->mDiamonds->game_object();
    // Experience and co-op points fly to the lobby's bars, which shake as they land.
    fly->mPoints[FlyCoinKey::kExp] = lobby->mExpBar.root;
    fly->mShakes[FlyCoinKey::kExp] = lobby->ExpShake;
    fly->mPoints[FlyCoinKey::kJifen] = lobby->mPve_jifenBar.root;
    fly->mShakes[FlyCoinKey::kJifen] = lobby->JfShake;
    // The battle-entry dialogs: versus, then co-op.
    auto* entry = add_page<AlertFightType>(w, main, "AlertFightType", true);
    // Alerts is filled in the order of the modes, so the index of a dialog equals its mPv_type: 0
    // for versus, 1 for co-op. Each dialog is hidden before its component is added, as in
    // add_page(), and stays hidden.
    for (uint32_t mode : {0u, 1u}) {
        engine::GameObject* dialog = w.create(mode == 0 ? "fightAlertPage" : "xietongAlertPage", entry->game_object());
        dialog->set_active(false);
        dialog->add_component<AlertFight>()->mPv_type = mode;
        entry->Alerts.push_back(dialog);
    }
    battle_hud::Build(*add_page<UIatking>(w, main, "UIatking", false));
    battle_hud::BuildPanels(w, main);
    // Can stand only after the five pages are made, as three of them are reached through their
    // static instances here and in the next line. The order is shop, heroes, lobby,
    // UIspecialMainpage, guild, so the lobby is entry 2.
    tabs->mTabPages = {UIshopmainpage::inst->game_object(), UIheromainpage::instance->game_object(),
                       lobby->game_object(), UIspecialMainpage::inst->game_object(), GuildPage::inst->game_object()};
    add_page<Rankinglist>(w, main, "Rankinglist", false);
    add_page<RankListPve>(w, main, "RankListPve", false);
    add_page<ZhiwuTVpage>(w, main, "ZhiwuTVpage", false);
    add_page<Duihuanma>(w, main, "Duihuanma", false);
    add_page<Menupage>(w, main, "Menupage", false);
    add_page<SetPage>(w, main, "SetPage", false);
    LoginPages::Build(w, main);

    auto& resources = w.service<engine::Resources>();
    // GameMain's fields are set after it has been added, so code that runs during add_component()
    // cannot count on them. BattleRoutines are installed last, on the filled object.
    auto* game = main->add_component<GameMain>();
    game->UIcamera = screen.camera;
    game->Login_bg = screen.login_bg;
    game->mAllExpLvlIcon = icons(resources, "ui/lvlicon/", StartScenes::kLevelIcons);
    game->mAllStarsSprite = icons(resources, "ui/star/", StartScenes::kStarIcons);
    BattleRoutines::Install(*game);
}

}  // namespace

void StartScenes::BuildMainScene(engine::World& w, const PagesLater& later) {
    // Register() connects the hooks too; here it covers a main scene built by a direct call.
    // Connect() is therefore called more than once in a normal run.
    PageHooks::Connect();
    const LoginScreen screen = build_login_screen(w);
    // Without a callback the pages are built before this returns, and an exception goes up to the
    // caller.
    if (!later) {
        build_pages(w, screen);
        return;
    }
    // The world is held by reference and must outlive the callback. The pointers in screen are
    // plain copies, so the handle on main tells whether the scene still stands; without it a late
    // call would build pages under a destroyed object.
    later([&w, screen, main = engine::Handle<engine::GameObject>(screen.main)] {
        if (!main) return;  // the scene is gone already
        try {
            build_pages(w, screen);
        } catch (const std::exception& e) {
            // The callback may run after the scene's load has returned, so the error is logged
            // here instead of reaching whoever runs the callback. Pages made before the throw
            // stay, and GameMain, which is added near the end, may not have been added.
            engine::Log::exception("load scene '", kMain, "': the scene threw: ", e.what());
        }
    });
}
