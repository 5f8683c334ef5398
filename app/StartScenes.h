// The scenes of the app and the stored templates the main object instantiates.
//
//   "splash"  the first scene: the platform bridge (kept across loads) and the splash step
//   "lanuch"  the main scene: the main object, kept across loads, with the page tree below it and
//             GameMain on it
//   "empty"   nothing; loaded between the account logout and the next login, and around battle maps
#pragma once

#include <functional>
#include <string_view>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/world.h"

class StartScenes {
public:
    static constexpr std::string_view kSplash = "splash";
    static constexpr std::string_view kMain = "lanuch";
    static constexpr std::string_view kEmpty = "empty";
    // Icons of the main object: one per account level up to the top level, and one for above it.
    static constexpr int kLevelIcons = 21;
    static constexpr int kStarIcons = 7;
    // The picture of the login screen.
    static constexpr std::string_view kLoginBackground = "ui/login/bg";

    // Adds the platform bridge to its object in the splash scene.
    using BridgeFactory = std::function<void(engine::GameObject& object)>;

    // Hands the main scene's pages over to be built later: before the next frame, after the picture of
    // the login screen that the scene's build leaves, so that the picture waits only for the login screen.
    using PagesLater = std::function<void(std::function<void()> build_pages)>;

    // Both connect the hooks of the lower layers to the pages first (PageHooks::Connect).
    // Registers the three scenes (the bridge defaults to the test variant; the main scene's pages built
    // with the scene unless pages_later is given) and the templates.
    static void Register(engine::World& world, BridgeFactory make_bridge = {}, PagesLater pages_later = {});
    // Registers "dbconfig" (the data tables) and an empty "CommonEff" where none is registered yet.
    static void RegisterTemplates(engine::Resources& resources);
    // Builds the main object and its pages (the "lanuch" scene): the main object, its camera and the login
    // screen first, then the pages and GameMain, at once or, with later, when later calls what it is given.
    static void BuildMainScene(engine::World& world, const PagesLater& later = {});
};
