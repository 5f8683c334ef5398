/*
 * Keeps builders by name and turns load requests into scene switches spread over frames. A request
 * joins a queue, frame() moves only the front load forward, and activate() clears the old objects
 * and runs the builder. load_first_scene calls activate() directly, so both ways share the same
 * failure handling. The builder is looked up again at activation, so one registered again during a
 * load is used in its newest form.
 */
#include "engine/scene.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"

namespace engine {
namespace {

// In double, so that the steps round to the floats nearest to 0.3 and 0.6.
constexpr double kLoaded = 0.9;
static_assert(static_cast<float>(kLoaded) == Scenes::kLoadedProgress);

}  // namespace

void Scenes::register_scene(std::string name, Builder build) {
    scenes_.insert_or_assign(std::move(name), std::move(build));
}

bool Scenes::has_scene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::shared_ptr<SceneLoad> Scenes::load_scene_async(std::string_view name) {
    auto load = std::make_shared<SceneLoad>(std::string(name));
    const auto it = scenes_.find(name);
    if (it == scenes_.end() || !it->second) {
        Log::error("load scene '", name, "': no such scene");
        load->done_ = true;
        load->failed_ = true;
        return load;
    }
    // The stamp delays the first step to a later frame: requested in frame 10, a load shows 0.3 in
    // frame 11, 0.6 in 12 and 0.9 in 13.
    queue_.push_back({load, world_.clock().frame_count()});
    return load;
}

bool Scenes::load_first_scene(std::string_view name) {
    if (world_.in_frame() || !queue_.empty()) {
        Log::error("load scene '", name, "': a first scene loads before the frames and the other loads");
        return false;
    }
    SceneLoad load{std::string(name)};
    activate(load);
    return !load.failed_;
}

void Scenes::frame() {
    const uint64_t now = world_.clock().frame_count();
    // Scene builders may ask for further loads: those join the back of the queue.
    while (!queue_.empty() && queue_.front().frame < now) {
        // A copy of the pointer keeps the load alive past pop_front, even if the requester dropped
        // its own.
        const std::shared_ptr<SceneLoad> load = queue_.front().load;
        if (load->frames_ < kLoadFrames) {
            ++load->frames_;
            load->progress_ = load->frames_ == kLoadFrames
                                  ? kLoadedProgress
                                  : static_cast<float>(kLoaded * load->frames_ / kLoadFrames);
        }
        if (load->frames_ < kLoadFrames || !load->allow_scene_activation) return;
        queue_.pop_front();
        activate(*load);
        // The next load starts in the next frame.
        if (!queue_.empty()) queue_.front().frame = std::max(queue_.front().frame, now);
    }
}

void Scenes::activate(SceneLoad& load) {
    load.progress_ = 1;
    load.done_ = true;
    const auto it = scenes_.find(load.scene_);
    if (it == scenes_.end() || !it->second) {  // its builder was replaced by an empty one meanwhile
        Log::error("load scene '", load.scene_, "': no such scene");
        load.failed_ = true;
        return;
    }
    const Builder build = it->second;  // the builder may register scenes
    // Nothing is destroyed until the builder is found, so a failed lookup leaves the current scene
    // standing. A builder that throws has already replaced it, and its scene stays the active one.
    world_.destroy_scene_objects();
    active_ = load.scene_;
    try {
        build(world_);
    } catch (const std::exception& e) {
        Log::exception("load scene '", load.scene_, "': the scene threw: ", e.what());
        load.failed_ = true;
    } catch (...) {
        Log::exception("load scene '", load.scene_, "': the scene threw an unknown exception");
        load.failed_ = true;
    }
}

}  // namespace engine
