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

    // Both connect the hooks of the lower layers to the pages first (PageHooks::Connect).
    // Registers the three scenes (the bridge defaults to the test variant) and the templates.
    static void Register(engine::World& world, BridgeFactory make_bridge = {});
    // Registers "dbconfig" (the data tables) and an empty "CommonEff" where none is registered yet.
    static void RegisterTemplates(engine::Resources& resources);
    // Builds the main object and its pages (the "lanuch" scene).
    static void BuildMainScene(engine::World& world);
};
