// Scenes: named functions that build a scene's objects, loaded asynchronously.
//
// A load takes kLoadFrames frames, from the frame after the request on: progress goes 0.3, 0.6, then 0.9. At 0.9 the scene activates in the same frame when allow_scene_activation is true, else in the
// first later frame that finds it true. Activation destroys every root object not kept across loads
// (World::destroy_scene_objects), builds the new scene, makes it the active scene and sets progress 1 and
// is_done. Loads run one at a time in request order: a load waits (progress 0) while an earlier one, held
// back or not, is unfinished. A scene whose builder throws is logged and its load ends failed, with the
// objects it made so far in place.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/world.h"

namespace engine {

class SceneLoad {
public:
    explicit SceneLoad(std::string scene) : scene_(std::move(scene)) {}

    const std::string& scene() const { return scene_; }
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    // Done without the scene: unknown name or a builder that threw.
    bool failed() const { return failed_; }

    // When false, the load stops at 0.9 until it is set true.
    bool allow_scene_activation = true;

private:
    friend class Scenes;
    std::string scene_;
    float progress_ = 0;
    int frames_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class Scenes : public Service {
public:
    static constexpr int kLoadFrames = 3;
    static constexpr float kLoadedProgress = 0.9f;

    using Builder = std::function<void(World&)>;

    explicit Scenes(World& world) : world_(world) {}

    // Registering a name again replaces its builder.
    void register_scene(std::string name, Builder build);
    bool has_scene(std::string_view name) const;

    // An unknown name is logged and gives a load that is done and failed at once.
    std::shared_ptr<SceneLoad> load_scene_async(std::string_view name);
    // The app's first scene, there when the app starts: built at once, before the first frame. Refused
    // (logged) during a frame, while a load is queued or for an unknown name. False when refused or when
    // the builder threw.
    bool load_first_scene(std::string_view name);
    // Empty until the first scene activates.
    const std::string& active_scene() const { return active_; }
    bool loading() const { return !queue_.empty(); }

    void frame() override;

private:
    struct Queued {
        std::shared_ptr<SceneLoad> load;
        uint64_t frame;  // requested during or after this frame
    };

    void activate(SceneLoad& load);

    World& world_;
    std::map<std::string, Builder, std::less<>> scenes_;
    std::deque<Queued> queue_;
    std::string active_;
};

}  // namespace engine
