/*
 * Turns asset paths into shared, typed objects and builds object trees from registered functions.
 * A load first searches the cache by path and type; only on a miss does it check the path, read a
 * file below the root and store the result. Failed loads are not stored, so the next attempt looks
 * at the disk again. Registered assets live in the same cache, but clearing it leaves them in
 * place. Deferred loads wait in a queue that frame() drains, and their callbacks go through the
 * same lookup.
 */
#include "engine/resources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include "engine/assets_dir.h"
#include "engine/log.h"
#include "engine/render.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The order is the search order: when both coin.png and coin.jpg exist, "coin" gives the PNG.
constexpr std::array<std::string_view, 3> kSpriteExtensions = {".png", ".jpg", ".jpeg"};
constexpr std::array<std::string_view, 3> kClipExtensions = {".wav", ".ogg", ".mp3"};
constexpr std::array<std::string_view, 6> kTextExtensions = {".txt", ".json", ".bytes", ".csv", ".tsv", ".xml"};
constexpr std::string_view kSidecarSuffix = ".meta";
constexpr size_t kSidecarMaxBytes = 4096;

// A relative path that stays below the assets folder.
bool is_safe(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Segments are compared whole, so "ui/../x" is refused while "ui/a..b" passes. For "ui/.." the
    // second turn starts at 3 and takes the rest of the path; start then becomes 6, past the size
    // of 5, which ends the loop.
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (path.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool is_file(const fs::path& p) {
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The file of path among the extensions: path + extension first, then path itself when it carries one.
template <size_t N>
fs::path find_file(const fs::path& root, std::string_view path, const std::array<std::string_view, N>& extensions) {
    // Even "ui/coin.png" is tried as "ui/coin.png.png" first. The second step compares the
    // extension in lower case but opens the path as written, so "ui/COIN.PNG" is found under that
    // spelling.
    for (std::string_view ext : extensions) {
        fs::path candidate = root / (std::string(path) + std::string(ext));
        if (is_file(candidate)) return candidate;
    }
    const std::string ext = lower(fs::path(std::string(path)).extension().string());
    if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
        fs::path candidate = root / std::string(path);
        if (is_file(candidate)) return candidate;
    }
    return {};
}

// A number of the sidecar of file; -1 when absent or not a finite number >= 0.
double sidecar_value(const fs::path& file, std::string_view key) {
    std::ifstream in(file.string() + std::string(kSidecarSuffix), std::ios::binary);
    if (!in) return -1;
    std::string text(kSidecarMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer leaves the stream in a failed state, which is harmless here:
    // gcount() still tells how many bytes arrived.
    text.resize(static_cast<size_t>(in.gcount()));
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        return s;
    };
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        // The last line may have no newline; then end + 1 would pass the end of the view, which
        // remove_prefix does not allow.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const size_t eq = line.find('=');
        // The first line with the key decides: if its value is bad the result is -1, and later
        // duplicates are not read.
        if (eq == std::string_view::npos || trim(line.substr(0, eq)) != key) continue;
        const std::string_view value = trim(line.substr(eq + 1));
        double number = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole value must be consumed, so "12px" gives -1. from_chars also accepts "inf" and
        // "nan", hence the test for finiteness.
        if (ec != std::errc() || ptr != value.data() + value.size() || !std::isfinite(number) || number < 0)
            return -1;
        return number;
    }
    return -1;
}

uint32_t le32(const unsigned char* p) {
    // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an int.
    // The bytes 44 AC 00 00 give 0xAC44, which is 44100.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool read_exact(std::ifstream& in, uint64_t offset, unsigned char* out, size_t n) {
    // seekg does nothing on a failed stream, so flags left by an earlier read are cleared first.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    return in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)) &&
           static_cast<size_t>(in.gcount()) == n;
}

}  // namespace

Resources::Resources(World& world) : world_(world), root_(default_root()) {}

fs::path Resources::compiled_root() {
#ifdef TD_ASSETS_DIR
    return fs::path(TD_ASSETS_DIR);
#else
    // This file is engine/resources.cpp of the source tree.
    return fs::path(__FILE__).parent_path().parent_path() / "assets";
#endif
}

fs::path Resources::default_root() { return AssetsDir::current(); }

void Resources::set_root(fs::path root) {
    root_ = std::move(root);
    // Cache keys are relative paths, so entries read below the old root would otherwise keep
    // answering for the new one.
    clear_cache();
}

void Resources::clear_cache() {
    for (auto it = assets_.begin(); it != assets_.end();) {
        // Only the cache's reference is dropped; an asset that a caller still holds stays alive.
        std::erase_if(it->second, [](const Entry& e) { return !e.registered; });
        it = it->second.empty() ? assets_.erase(it) : std::next(it);
    }
}

std::string_view Resources::last_segment(std::string_view path) {
    const size_t slash = path.rfind('/');
    // The view points into the caller's string. A path ending in a slash gives an empty name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void Resources::register_template(std::string path, Builder build) {
    templates_.insert_or_assign(std::move(path), std::move(build));
}

bool Resources::has_template(std::string_view path) const { return templates_.find(path) != templates_.end(); }

GameObject* Resources::instantiate(std::string_view path, GameObject* parent) {
    const auto it = templates_.find(path);
    if (it == templates_.end() || !it->second) {
        Log::error("instantiate: no template '", path, "'");
        return nullptr;
    }
    // Registering the same path again from inside the builder would destroy the stored function
    // while it runs; the copy outlives that.
    const Builder build = it->second;  // the builder may register templates
    GameObject* root = world_.create(std::string(last_segment(path)), parent);
    try {
        build(*root);
    } catch (const std::exception& e) {
        Log::exception("instantiate '", path, "': the template threw: ", e.what());
        world_.destroy(root);
        return nullptr;
    } catch (...) {
        Log::exception("instantiate '", path, "': the template threw an unknown exception");
        world_.destroy(root);
        return nullptr;
    }
    // A builder may have destroyed its own root without throwing.
    return root->alive() ? root : nullptr;
}

void Resources::put(std::string path, std::type_index type, std::shared_ptr<const void> asset, bool registered) {
    auto& entries = assets_[std::move(path)];
    // One path can hold an asset of each type, but at most one per type. A registered asset
    // replaces whatever is there, while one loaded from a file never displaces a registered one.
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.type == type; });
    if (it == entries.end()) {
        entries.push_back({type, std::move(asset), registered});
    } else if (registered || !it->registered) {
        *it = {type, std::move(asset), registered};
    }
}

std::shared_ptr<const void> Resources::find(std::string_view path, std::type_index type) {
    // The cache is searched before the path is checked, so an asset may be registered under a name
    // that could not be a file path. Keys are compared as spelled: "ui/coin" and "ui/coin.png" are
    // cached separately even when they come from the same file.
    if (const auto it = assets_.find(path); it != assets_.end())
        for (const Entry& e : it->second)
            if (e.type == type) return e.asset;
    if (!is_safe(path)) {
        Log::error("load '", path, "': not a path below the assets folder");
        return nullptr;
    }
    auto asset = load_file(path, type);
    if (asset) put(std::string(path), type, asset, false);
    return asset;
}

std::shared_ptr<const void> Resources::load_file(std::string_view path, std::type_index type) const {
    if (type == typeid(Sprite)) {
        const fs::path file = find_file(root_, path, kSpriteExtensions);
        if (file.empty()) return nullptr;
        Sprite sprite{std::string(last_segment(path)), std::string(path), {}, file};
        if (!png_size(file, sprite.size)) {
            // JPEGs always come this way, as they have no PNG header. Both values must be present;
            // with just one, the size stays 0 x 0.
            const double w = sidecar_value(file, "width"), h = sidecar_value(file, "height");
            if (w >= 0 && h >= 0) sprite.size = {static_cast<float>(w), static_cast<float>(h)};
        }
        return std::make_shared<const Sprite>(std::move(sprite));
    }
    if (type == typeid(Texture)) {
        const fs::path file = find_file(root_, path, kSpriteExtensions);
        if (file.empty()) return nullptr;
        Texture texture{std::string(last_segment(path)), std::string(path), {}};
        if (!png_size(file, texture.size)) {
            const double w = sidecar_value(file, "width"), h = sidecar_value(file, "height");
            if (w >= 0 && h >= 0) texture.size = {static_cast<float>(w), static_cast<float>(h)};
        }
        return std::make_shared<const Texture>(std::move(texture));
    }
    if (type == typeid(AudioClip)) {
        const fs::path file = find_file(root_, path, kClipExtensions);
        if (file.empty()) return nullptr;
        double length = wav_length(file);
        // A missing sidecar value is -1, which max turns into a length of 0.
        if (length < 0) length = std::max(sidecar_value(file, "length"), 0.0);
        return std::make_shared<const AudioClip>(
            AudioClip{std::string(last_segment(path)), std::string(path), length, file});
    }
    if (type == typeid(TextAsset)) {
        const fs::path file = find_file(root_, path, kTextExtensions);
        if (file.empty()) return nullptr;
        std::error_code ec;
        const uint64_t size = fs::file_size(file, ec);
        std::ifstream in(file, std::ios::binary);
        // When file_size fails, its return value is a huge number that must not be used as a
        // length. An empty file is no failure: reading zero bytes succeeds and gives an asset with
        // empty text.
        std::string bytes(ec ? 0 : size, '\0');
        if (!ec && in) in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (ec || !in) {
            Log::error("load '", path, "': cannot read ", file.string());
            return nullptr;
        }
        return std::make_shared<const TextAsset>(TextAsset{std::string(last_segment(path)), std::string(path),
                                                           std::move(bytes)});
    }
    return nullptr;  // other types come only from register_asset
}

void Resources::frame() {
    const uint64_t now = world_.clock().frame_count();
    // The comparison is strict: a load requested in frame 7 is finished in frame 8 at the
    // earliest. Entries are in frame order, so the ready ones form a prefix.
    size_t ready = 0;
    while (ready < pending_.size() && pending_[ready].frame < now) ++ready;
    if (ready == 0) return;
    std::vector<Pending> finishing(std::make_move_iterator(pending_.begin()),
                                   std::make_move_iterator(pending_.begin() + static_cast<std::ptrdiff_t>(ready)));
    // The ready entries leave the queue before any callback runs, so a request added meanwhile
    // cannot invalidate the loop below and waits for a later frame.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(ready));
    // The lookup happens now, not at the request, so it uses the current root and registrations.
    for (Pending& p : finishing) p.finish();
}

double Resources::wav_length(const fs::path& file) {
    std::error_code ec;
    const uint64_t size = fs::file_size(file, ec);
    if (ec) return -1;
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in || !read_exact(in, 0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t byte_rate = 0;
    uint64_t pos = 12;
    // Walks the chunks after the 12-byte RIFF header. Each turn moves at least 8 bytes on, so even
    // chunks of size zero cannot stall it.
    while (pos + 8 <= size) {
        unsigned char chunk[8];
        if (!read_exact(in, pos, chunk, sizeof chunk)) return -1;
        const uint32_t chunk_size = le32(chunk + 4);
        pos += 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (chunk_size < sizeof fmt || !read_exact(in, pos, fmt, sizeof fmt)) return -1;
            byte_rate = le32(fmt + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk must come before the data, since the length is data bytes over
            // bytes per second: 352800 bytes at 176400 per second last 2 seconds.
            if (byte_rate == 0) return -1;
            // A cut file (or a streamed one, whose size reads 0xFFFFFFFF) plays what it holds.
            const uint64_t bytes = std::min<uint64_t>(chunk_size, size - pos);
            return static_cast<double>(bytes) / byte_rate;
        }
        // The sum is made in 64 bits because 0xFFFFFFFF plus its padding byte would wrap to 0 in
        // 32.
        pos += uint64_t(chunk_size) + (chunk_size & 1);  // chunks are padded to even sizes
    }
    return -1;
}

bool Resources::png_size(const fs::path& file, Vec2& size) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of chunk name, then
    // width and height, stored big-endian. On failure size is left untouched, so callers keep
    // their 0 x 0.
    unsigned char head[24];
    if (!in || !read_exact(in, 0, head, sizeof head) || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    size = {static_cast<float>(be32(head + 16)), static_cast<float>(be32(head + 20))};
    return true;
}

}  // namespace engine
