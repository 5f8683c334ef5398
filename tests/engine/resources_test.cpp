// Resources: templates, typed loads from files and from code, file headers and sidecars, async loads.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "probe.h"
#include "temp_dir.h"

namespace engine_test {
namespace {

using engine::AudioClip;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using engine::Sprite;
using engine::TextAsset;
using engine::World;
namespace fs = std::filesystem;

// Builds small WAV, PNG, text and sidecar files byte by byte, then checks what the resource
// service makes of them. The header readers are tested alone first, and a fixture then runs loads
// against a temporary assets folder. A load looks for its own type at a path, returns a shared
// asset, and gives null when nothing fits. Templates build object trees in the world, and
// asynchronous loads finish only as the world steps, so those tests have to call step() before
// they look at a result.
void write_file(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends the lowest bytes of v, least significant first, as RIFF wants: 44100 is 0xAC44, so two
// bytes give 44 AC. The count must not exceed 4, since shifting a 32-bit value by 32 is undefined.
void put_le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The declared size is separate from the body, so a case can claim more than it holds. No padding
// is added either; a body of odd size has to bring its own pad byte.
std::string chunk(std::string_view id, uint32_t declared, std::string_view body) {
    std::string s(id);
    put_le(s, declared, 4);
    s += body;
    return s;
}

// The fields add up to the 16 bytes declared: 2 + 2 + 4 + 4 + 2 + 2. For 44100 Hz, 2 channels and
// 16 bits the byte rate is 44100 * 2 * 16 / 8 = 176400.
std::string fmt_chunk(uint32_t rate, uint16_t channels, uint16_t bits) {
    std::string body;
    put_le(body, 1, 2);  // PCM
    put_le(body, channels, 2);
    put_le(body, rate, 4);
    put_le(body, rate * channels * bits / 8, 4);  // byte rate
    put_le(body, channels * bits / 8, 2);
    put_le(body, bits, 2);
    return chunk("fmt ", 16, body);
}

// The size field covers "WAVE" (4 bytes) and the chunks, but not "RIFF" or the field itself.
std::string riff(std::string_view chunks) {
    std::string s = "RIFF";
    put_le(s, static_cast<uint32_t>(4 + chunks.size()), 4);
    return s + "WAVE" + std::string(chunks);
}

// 8000 bytes per second.
std::string wav_8k(size_t data_bytes) { return riff(fmt_chunk(8000, 1, 8) + chunk("data", static_cast<uint32_t>(data_bytes), std::string(data_bytes, '\x80'))); }

// Unlike RIFF, PNG stores numbers with the highest byte first, hence the loop from 3 down to 0.
// Width sits in bytes 16 to 19 and height in 20 to 23; the five bytes after them complete the 13
// declared.
std::string png(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

TEST(ResourcesWav, LengthFromTheHeader) {
    // Length is the data bytes present divided by the byte rate: 44100 / 176400 = 0.25. When a
    // chunk declares more than the file holds, the bytes present count, so 2000 / 8000 = 0.25. An
    // empty data chunk is a valid clip of length 0, not -1. The huge chunk guards the position: in
    // 32 bits, 20 + 0xFFFFFFF0 would wrap round to 4 and send the reader back.
    const struct Case {
        const char* name;
        std::string bytes;
        double length;  // -1: not a WAV we can read
    } cases[] = {
        {"8 kHz mono 8-bit", wav_8k(4000), 0.5},
        {"44.1 kHz stereo 16-bit", riff(fmt_chunk(44100, 2, 16) + chunk("data", 44100, std::string(44100, '\0'))), 0.25},
        {"odd chunk before fmt is padded",
         riff(chunk("LIST", 3, std::string("abc\0", 4)) + fmt_chunk(8000, 1, 8) + chunk("data", 800, std::string(800, '\0'))),
         0.1},
        {"cut file plays what it holds", riff(fmt_chunk(8000, 1, 8) + chunk("data", 8000, std::string(2000, '\0'))), 0.25},
        {"streamed size", riff(fmt_chunk(8000, 1, 8) + chunk("data", 0xFFFFFFFF, std::string(4000, '\0'))), 0.5},
        {"no samples", riff(fmt_chunk(8000, 1, 8) + chunk("data", 0, "")), 0},
        {"no fmt chunk", riff(chunk("data", 800, std::string(800, '\0'))), -1},
        {"fmt too short", riff(chunk("fmt ", 8, std::string(8, '\0')) + chunk("data", 8, std::string(8, '\0'))), -1},
        {"fmt cut off", riff(chunk("fmt ", 16, std::string(6, '\0'))), -1},
        {"zero byte rate", riff(chunk("fmt ", 16, std::string(16, '\0')) + chunk("data", 8, std::string(8, '\0'))), -1},
        {"huge chunk before data", riff(chunk("junk", 0xFFFFFFF0, "xy")), -1},
        {"no data chunk", riff(fmt_chunk(8000, 1, 8)), -1},
        {"RIFF header only", riff(""), -1},
        {"not RIFF", "RIFX" + std::string(40, '\0'), -1},
        {"empty file", "", -1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One name is reused for all rows, so wav_length has to read the file anew on each call.
        const fs::path file = dir / "clip.wav";
        write_file(file, c.bytes);
        EXPECT_DOUBLE_EQ(Resources::wav_length(file), c.length);
    }
    EXPECT_EQ(Resources::wav_length(dir / "absent.wav"), -1);
}

TEST(ResourcesPng, SizeFromTheHeader) {
    TempDir dir;
    engine::Vec2 size{-1, -1};
    write_file(dir / "a.png", png(640, 1136));
    ASSERT_TRUE(Resources::png_size(dir / "a.png", size));
    EXPECT_EQ(size, (engine::Vec2{640, 1136}));

    // Reset to a value no header gives, which shows that a failed read leaves the output alone.
    size = {-1, -1};
    // In turn: one byte short of the full height (23 of 24 bytes), long enough but with the wrong
    // signature, and empty.
    for (std::string bytes : {png(1, 1).substr(0, 23), std::string("GIF89a") + std::string(30, '\0'), std::string()}) {
        write_file(dir / "b.png", bytes);
        EXPECT_FALSE(Resources::png_size(dir / "b.png", size));
        EXPECT_EQ(size, (engine::Vec2{-1, -1}));
    }
}

// Members are built in the order declared, so the world exists before the reference to its service
// is bound. They go in reverse order, so the folder outlives the world that reads from it.
class ResourcesTest : public ::testing::Test {
protected:
    // The root is a subfolder, which leaves room beside it for files that loads must not reach. It
    // need not exist yet, because write_file creates the folders.
    ResourcesTest() : resources(world.service<Resources>()) { resources.set_root(dir.path() / "assets"); }

    fs::path asset(const std::string& path) const { return dir.path() / "assets" / path; }

    Events events;  // outlives the world: probes record their last hooks when it goes
    TempDir dir;
    World world;
    Resources& resources;
};

enum class Kind { Sprite, Clip, Text };

// What a load of one kind finds, written out: "none", "sprite 64x32", "clip 0.5", "text ...".
std::string describe(Resources& r, Kind kind, std::string_view path) {
    // Writing results as text lets one table cover three asset types. The stream prints whole
    // numbers without decimals, so a width of 64 gives "64" and a length of 2 gives "2".
    std::ostringstream out;
    switch (kind) {
        case Kind::Sprite:
            if (auto s = r.load<Sprite>(path)) {
                out << "sprite " << s->size.x << "x" << s->size.y;
                // The asset carries the path as it was requested, with the extension if the caller
                // gave one.
                EXPECT_EQ(s->path, path);
            } else {
                out << "none";
            }
            break;
        case Kind::Clip:
            if (auto c = r.load<AudioClip>(path)) {
                out << "clip " << c->length;
                EXPECT_EQ(c->path, path);
            } else {
                out << "none";
            }
            break;
        case Kind::Text:
            if (auto t = r.load<TextAsset>(path))
                out << "text " << t->text();
            else
                out << "none";
            break;
    }
    return out.str();
}

TEST_F(ResourcesTest, TypedLoadsFindTheirOwnKindOnly) {
    write_file(asset("ui/coin.png"), png(64, 32));
    write_file(asset("ui/photo.jpg"), "not decoded");
    // Sidecars may have spaces around the equals sign and Windows line ends.
    write_file(asset("ui/photo.jpg.meta"), "width=10\nheight = 20\r\n");
    // With neither a readable header nor a sidecar the sprite still loads, with size 0x0.
    write_file(asset("ui/plain.jpeg"), "");
    // The broken header makes the loader fall back to the sidecar, so the size is 3x4.
    write_file(asset("ui/fake.png"), "not a png");
    write_file(asset("ui/fake.png.meta"), "width=3\nheight=4\n");
    write_file(asset("sounds/click.wav"), wav_8k(4000));
    write_file(asset("sounds/fake.wav"), "not a wav");
    write_file(asset("sounds/fake.wav.meta"), "length=2\n");
    write_file(asset("music/lobby.ogg"), "");
    write_file(asset("music/lobby.ogg.meta"), "# a comment\nlength = 12.5\n");
    // An unusable length, whether not a number or negative, becomes 0, and the clip itself still
    // loads.
    write_file(asset("music/bad.mp3"), "");
    write_file(asset("music/bad.mp3.meta"), "length=abc\n");
    write_file(asset("music/negative.ogg"), "");
    write_file(asset("music/negative.ogg.meta"), "length=-3\n");
    write_file(asset("data/table.json"), R"({"id":1})");
    // Two files share one path without extension; the requested type decides which of them is
    // found.
    write_file(asset("data/both.png"), png(2, 2));
    write_file(asset("data/both.txt"), "words");
    // The ".2" belongs to the name. The loader must not take it for an extension and stop looking
    // for ".bytes".
    write_file(asset("data/v1.2.bytes"), std::string("\0\x01", 2));
    // This file exists, so "none" for the climbing and absolute paths comes from the path check
    // and not from a missing file.
    write_file(dir / "outside.txt", "secret");
    // A folder with a text extension must not be read as a file.
    fs::create_directories(asset("folder.txt"));
    resources.register_asset("gen/beep", AudioClip{.length = 1.5});
    // Joining an absolute path to a root replaces the root, so this one needs refusing as well.
    // The string is kept in a variable because the table holds only its c_str() pointer.
    const std::string absolute = (dir / "outside").string();

    const struct Case {
        const char* path;
        Kind kind;
        std::string found;
    } cases[] = {
        {"ui/coin", Kind::Sprite, "sprite 64x32"},
        {"ui/coin.png", Kind::Sprite, "sprite 64x32"},
        {"ui/coin", Kind::Clip, "none"},
        {"ui/coin", Kind::Text, "none"},
        {"ui/photo", Kind::Sprite, "sprite 10x20"},
        {"ui/plain", Kind::Sprite, "sprite 0x0"},
        {"ui/fake", Kind::Sprite, "sprite 3x4"},
        {"sounds/click", Kind::Clip, "clip 0.5"},
        {"sounds/click.wav", Kind::Clip, "clip 0.5"},
        {"sounds/click", Kind::Sprite, "none"},
        {"sounds/click.wav", Kind::Text, "none"},
        {"sounds/fake", Kind::Clip, "clip 2"},
        {"music/lobby", Kind::Clip, "clip 12.5"},
        {"music/bad", Kind::Clip, "clip 0"},
        {"music/negative", Kind::Clip, "clip 0"},
        {"data/table", Kind::Text, R"(text {"id":1})"},
        {"data/table.json", Kind::Text, R"(text {"id":1})"},
        {"data/table", Kind::Sprite, "none"},
        {"data/both", Kind::Sprite, "sprite 2x2"},
        {"data/both", Kind::Text, "text words"},
        {"data/v1.2", Kind::Text, std::string("text \0\x01", 7)},
        {"gen/beep", Kind::Clip, "clip 1.5"},
        {"gen/beep", Kind::Sprite, "none"},
        {"missing", Kind::Sprite, "none"},
        {"missing", Kind::Clip, "none"},
        {"missing", Kind::Text, "none"},
        {"ui", Kind::Text, "none"},
        {"folder", Kind::Text, "none"},
        {"", Kind::Text, "none"},
        {"../outside", Kind::Text, "none"},
        {"ui/../../outside", Kind::Text, "none"},
        {absolute.c_str(), Kind::Text, "none"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(describe(resources, c.kind, c.path), c.found);
    }
    EXPECT_TRUE(log.contains(LogLevel::Error, "'../outside': not a path below the assets folder"));

    const auto clip = resources.load<AudioClip>("sounds/click");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "click");
    // path is what the caller asked for, while file is the real location with its extension. A
    // registered clip has no file, so that field stays empty.
    EXPECT_EQ(clip->file, asset("sounds/click.wav"));
    EXPECT_EQ(resources.load<AudioClip>("gen/beep")->name, "beep");
    EXPECT_TRUE(resources.load<AudioClip>("gen/beep")->file.empty());
}

TEST_F(ResourcesTest, LoadsAreSharedUntilTheCacheIsCleared) {
    write_file(asset("ui/coin.png"), png(8, 8));
    const auto first = resources.load<Sprite>("ui/coin");
    ASSERT_TRUE(first);
    EXPECT_EQ(resources.load<Sprite>("ui/coin"), first);

    // The file changes under the cache. Loads return the old asset until clear_cache(), and first
    // keeps its 8 even after that, since clearing drops the cache's share and does not alter the
    // asset.
    write_file(asset("ui/coin.png"), png(16, 16));
    EXPECT_EQ(resources.load<Sprite>("ui/coin")->size.x, 8);  // still the loaded one
    resources.clear_cache();
    EXPECT_EQ(resources.load<Sprite>("ui/coin")->size.x, 16);
    EXPECT_EQ(first->size.x, 8);  // holders keep what they had

    // A new root forgets the old files.
    resources.set_root(dir.path() / "elsewhere");
    EXPECT_FALSE(resources.load<Sprite>("ui/coin"));
}

TEST_F(ResourcesTest, RegisteredAssetsTakeThePlaceOfFiles) {
    write_file(asset("ui/coin.png"), png(8, 8));
    // Loaded once before registering, so the registered sprite has to win over a cached one too,
    // not only over the file.
    EXPECT_EQ(resources.load<Sprite>("ui/coin")->size.x, 8);
    const auto registered = resources.register_asset("ui/coin", Sprite{.size = {99, 1}});
    EXPECT_EQ(registered->name, "coin");
    EXPECT_EQ(registered->path, "ui/coin");
    EXPECT_EQ(resources.load<Sprite>("ui/coin"), registered);
    // Clearing drops what was read from files. A registered asset could not be read again, so it
    // stays.
    resources.clear_cache();
    EXPECT_EQ(resources.load<Sprite>("ui/coin"), registered);

    // Any copyable type, found only by its own type.
    struct Curve {
        std::vector<float> keys;
    };
    resources.register_asset("curves/ease", Curve{{0, 0.5f, 1}});
    ASSERT_TRUE(resources.load<Curve>("curves/ease"));
    EXPECT_EQ(resources.load<Curve>("curves/ease")->keys.size(), 3u);
    EXPECT_FALSE(resources.load<TextAsset>("curves/ease"));
    // The path exists but holds a Sprite; a load checks the type and never hands out one type as
    // another.
    EXPECT_FALSE(resources.load<Curve>("ui/coin"));
}

TEST_F(ResourcesTest, InstantiateBuildsTheTemplateBelowANewRoot) {
    int builds = 0;
    // The builder runs anew for every instantiate and fills the root it is given, so two calls
    // count two builds and share no objects.
    resources.register_template("levelmap/pvpmap", [&](GameObject& root) {
        ++builds;
        world.create("board", &root);
        world.create("path", &root);
        root.add_component<Host>();
    });
    ASSERT_TRUE(resources.has_template("levelmap/pvpmap"));

    GameObject* parent = world.create("scene");
    GameObject* a = resources.instantiate("levelmap/pvpmap", parent);
    GameObject* b = resources.instantiate("levelmap/pvpmap");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(builds, 2);
    // The root is named after the last part of the template path.
    EXPECT_EQ(a->name(), "pvpmap");
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(a->find("board") && a->find("path") && a->get_component<Host>());
    // Only a hangs below "scene", so this path leads to its child and not to the one in b.
    EXPECT_EQ(world.find("scene/pvpmap/path"), a->find("path"));
}

TEST_F(ResourcesTest, MissingOrFailingTemplatesGiveNothing) {
    resources.register_template("CommonEff", [&](GameObject& root) {
        // A child is created before the throw, so the cleanup has a partly built tree to remove.
        world.create("half", &root);
        throw std::runtime_error("broken template");
    });
    LogCapture log;
    // Counted before both attempts; neither the unknown name nor the failed build may leave a root
    // behind.
    const size_t roots = world.root_count();
    EXPECT_EQ(resources.instantiate("dbconfig"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no template 'dbconfig'"));
    EXPECT_EQ(resources.instantiate("CommonEff"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Exception, "broken template"));
    EXPECT_EQ(world.root_count(), roots);  // the half-built tree is gone
    EXPECT_EQ(world.find("CommonEff"), nullptr);
}

TEST_F(ResourcesTest, AsyncLoadsFinishInALaterFrame) {
    write_file(asset("music/lobby.wav"), wav_8k(8000));
    auto clip = resources.load_async<AudioClip>("music/lobby");
    auto wrong = resources.load_async<Sprite>("music/lobby");
    auto missing = resources.load_async<TextAsset>("nothing/here");
    EXPECT_FALSE(clip->done || wrong->done || missing->done);
    // Loads that are going to fail are counted as well, since nothing has been looked up for the
    // caller yet.
    EXPECT_EQ(resources.pending_loads(), 3u);

    world.step(0.016);
    EXPECT_TRUE(clip->done && wrong->done && missing->done);
    ASSERT_TRUE(clip->asset);
    EXPECT_DOUBLE_EQ(clip->asset->length, 1.0);
    // Both kinds of load share the cache, so the same pointer comes back.
    EXPECT_EQ(clip->asset, resources.load<AudioClip>("music/lobby"));
    // done says only that the request has ended. A failed one is done with an empty asset, so
    // callers have to check both.
    EXPECT_FALSE(wrong->asset);
    EXPECT_FALSE(missing->asset);
    EXPECT_EQ(resources.pending_loads(), 0u);
}

// The probe asks once, in its first update, and notes done in each late_update. update has to run
// first within a frame, or late_update would read through a null request.
TEST_F(ResourcesTest, AsyncLoadRequestedDuringAFrameFinishesInTheNextOne) {
    write_file(asset("data/table.json"), "[]");
    std::shared_ptr<engine::LoadRequest<TextAsset>> request;
    std::vector<bool> done_in_late_update;
    GameObject* o = world.create("page");
    o->add_component<Probe>(events, "page",
                            Actions{.update = [&](Probe&) {
                                        if (!request) request = resources.load_async<TextAsset>("data/table");
                                    },
                                    .late_update = [&](Probe&) { done_in_late_update.push_back(request->done); }});
    world.step(0.016);  // requested in update, before the resources' frame
    world.step(0.016);
    // ASSERT, because the next check reads through the asset and needs the load to have finished.
    ASSERT_EQ(done_in_late_update, (std::vector<bool>{false, true}));
    EXPECT_EQ(request->asset->text(), "[]");
}

TEST_F(ResourcesTest, RoutinesAwaitAsyncLoads) {
    write_file(asset("ui/coin.png"), png(4, 4));
    Host* host = world.create("host")->add_component<Host>();
    std::shared_ptr<const Sprite> got;
    uint64_t finished_frame = 0;
    // The lambda captures nothing and takes references as parameters. The coroutine keeps its
    // parameters across suspensions, but captures would die with the temporary lambda at the end
    // of this statement. What the references name has to outlive the routine.
    host->start_routine([](Resources& r, World& w, std::shared_ptr<const Sprite>& out, uint64_t& frame) -> engine::Routine {
        auto request = r.load_async<Sprite>("ui/coin");
        // By reference: g++ 12 destroys the captures of a temporary in a co_await expression twice.
        co_await engine::wait_until([&request] { return request->done; });
        out = request->asset;
        frame = w.clock().frame_count();
    }(resources, world, got, finished_frame));
    // The routine needs two frames; the third is spare, and finished_frame shows that it was not
    // used.
    for (int i = 0; i < 3; ++i) world.step(0.016);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size.x, 4);
    EXPECT_EQ(finished_frame, 2u);  // done in frame 1's resources phase, seen by the routine in frame 2
}

// Uses a world of its own, since the fixture would already have replaced the default root.
// README.md serves as proof that the path leads to a real folder.
TEST(ResourcesRoot, DefaultIsTheAssetsFolderOfTheSourceTree) {
    const fs::path root = Resources::default_root();
    EXPECT_EQ(root.filename(), "assets");
    EXPECT_TRUE(fs::is_regular_file(root / "README.md"));
    World world;
    EXPECT_EQ(world.service<Resources>().root(), root);
}

}  // namespace
}  // namespace engine_test
