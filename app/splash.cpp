#include "app/splash.h"

#include "core/app/Servers.h"
#include "core/platform/channel.h"
#include "engine/scene.h"
#include "engine/world.h"

void splash::start() {
    Servers::LogicServerPort = kLogicServerPort;
    auto& scenes = world().service<engine::Scenes>();
    // The bridge asks for the main scene as well, once the loads in progress are done; whichever asks
    // first loads it, so it is built once.
    if (scenes.active_scene() == channel::kMainScene || scenes.loading()) return;
    scenes.load_scene_async(channel::kMainScene);
}
