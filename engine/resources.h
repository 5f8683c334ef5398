// Resources: object templates built in code, and typed assets by path.
//
// Templates are functions that fill a new root object; instantiate("levelmap/pvpmap") makes the root
// (named after the last segment of the path, "pvpmap"), lets the template build below it and returns it.
//
// Assets are found by path below the assets folder, without or with an extension ("ui/coin" finds
// "ui/coin.png"). Each kind of asset comes from files of its own extensions:
//   Sprite     .png .jpg .jpeg   size from the PNG header, else from the sidecar, else 0 x 0; the pixels
//                                are left to a window backend, which reads `file`
//   Texture    .png .jpg .jpeg   like Sprite (engine/render.h)
//   AudioClip  .wav .ogg .mp3    length from the WAV header, else from the sidecar, else 0
//   TextAsset  .txt .json .bytes .csv .tsv .xml   the whole file, as bytes
// A sidecar is a text file beside the asset, named after it plus ".meta" ("ui/coin.png.meta"), of
// "key=value" lines: "width", "height" (sprites) and "length" in seconds (clips).
// Assets registered in code (any copyable type) take the place of files at their path. Loaded assets are
// kept and shared: loading a path twice gives the same object. A load of a missing path, of a path whose
// asset is of another type, or of a path that climbs out of the assets folder gives nullptr.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <map>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/world.h"

namespace engine {

struct Sprite {
    std::string name{};  // the last segment of the path
    std::string path{};  // the path it was loaded or registered by
    Vec2 size{};         // pixels
    std::filesystem::path file{};  // empty when registered in code
};

struct AudioClip {
    std::string name{};
    std::string path{};
    double length = 0;  // seconds
    std::filesystem::path file{};
};

struct TextAsset {
    std::string name{};
    std::string path{};
    std::string bytes{};
    std::string_view text() const { return bytes; }
};

// An asynchronous load; done and asset are set in the resources' frame() of a later frame.
template <typename T>
struct LoadRequest {
    std::string path;
    bool done = false;
    std::shared_ptr<const T> asset;  // nullptr when the load found nothing of type T
};

class Resources : public Service {
public:
    using Builder = std::function<void(GameObject& root)>;

    explicit Resources(World& world);

    // The assets folder of this run (engine/assets_dir.h: --assets, TD_ASSETS, installed, compiled in).
    static std::filesystem::path default_root();
    // The assets/ folder of the source tree this program was built from (TD_ASSETS_DIR when defined):
    // the last choice of the assets folder.
    static std::filesystem::path compiled_root();
    const std::filesystem::path& root() const { return root_; }
    // Later loads read below root; what was loaded from files before is forgotten.
    void set_root(std::filesystem::path root);

    // Templates. Registering a path again replaces its builder.
    void register_template(std::string path, Builder build);
    bool has_template(std::string_view path) const;
    // The new root, last under parent (at the root of the world without one); nullptr, logged, when no
    // template has this path or its builder throws (the half-built tree is destroyed).
    GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);

    // Assets. Sprite, AudioClip and TextAsset get their name and path filled in when left empty.
    template <typename T>
    std::shared_ptr<const T> register_asset(std::string path, T asset) {
        fill_names(asset, path);
        auto shared = std::make_shared<const T>(std::move(asset));
        put(std::move(path), typeid(T), shared, true);
        return shared;
    }
    template <typename T>
    std::shared_ptr<const T> load(std::string_view path) {
        return std::static_pointer_cast<const T>(find(path, typeid(T)));
    }
    template <typename T>
    std::shared_ptr<LoadRequest<T>> load_async(std::string_view path) {
        auto request = std::make_shared<LoadRequest<T>>();
        request->path = std::string(path);
        pending_.push_back({world_.clock().frame_count(), [this, request] {
                                request->asset = load<T>(request->path);
                                request->done = true;
                            }});
        return request;
    }
    size_t pending_loads() const { return pending_.size(); }
    // Forgets what was loaded from files (registered assets stay).
    void clear_cache();

    // Finishes the loads requested before this frame began.
    void frame() override;

    // The file readers, on their own.
    static double wav_length(const std::filesystem::path& file);  // -1 when not a readable WAV
    static bool png_size(const std::filesystem::path& file, Vec2& size);

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<const void> asset;
        bool registered;
    };
    struct Pending {
        uint64_t frame;  // requested during or after this frame
        std::function<void()> finish;
    };

    template <typename T>
    static void fill_names(T& asset, std::string_view path) {
        if constexpr (requires { asset.name; asset.path; }) {
            if (asset.path.empty()) asset.path = std::string(path);
            if (asset.name.empty()) asset.name = std::string(last_segment(path));
        }
    }
    static std::string_view last_segment(std::string_view path);

    std::shared_ptr<const void> find(std::string_view path, std::type_index type);
    std::shared_ptr<const void> load_file(std::string_view path, std::type_index type) const;
    void put(std::string path, std::type_index type, std::shared_ptr<const void> asset, bool registered);

    World& world_;
    std::filesystem::path root_;
    std::map<std::string, Builder, std::less<>> templates_;
    std::map<std::string, std::vector<Entry>, std::less<>> assets_;
    std::vector<Pending> pending_;  // in request order, so by frame
};

}  // namespace engine
