// Stored preferences: values, types, the file, atomic saving and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "engine/log.h"
#include "engine/prefs.h"
#include "temp_dir.h"

namespace engine_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// Exercises the preference store through its public calls and compares the answers in memory, in a
// second store opened on the same path, and in the bytes on disk. One table of awkward keys and
// values feeds the round trip, truncation and mutation tests, while another holds file texts that
// have to be refused as a whole. A fresh Prefs on the same file is the usual way to see what was
// really saved. Where messages are checked, the LogCapture has to exist before the call that logs.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The view's size is passed on, so NUL bytes inside the text reach the file, and binary mode keeps
// line ends as given. The stream closes on return, so a Prefs built next reads the complete text.
void write_file(const std::filesystem::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

struct Entry {
    std::string key;
    Prefs::Value value;
};

// Keys must differ from each other, because the round trip compares the loaded size with the
// number of rows. Texts with a NUL inside need an explicit length: "nul\0byte" is 8 bytes, and
// without the 8 the key would end after "nul".
const Entry kEntries[] = {
    {"plain", 42},
    {"", std::string("empty key")},
    {"negative", -1},
    {"int min", std::numeric_limits<int>::min()},
    {"int max", std::numeric_limits<int>::max()},
    {"zero", 0},
    {"quote\"back\\slash", std::string("\"\\/")},
    {"new\nline\ttab\r\b\f", std::string("a\nb\tc")},
    {std::string("ctl\x01\x1f", 5), std::string("\x01\x02\x7f", 3)},
    {std::string("nul\0byte", 8), std::string("in\0side", 7)},
    {"键", std::string("值 ✓ 🌱")},
    {"raw bytes", std::string("\xff\xfe\x80", 3)},
    {"empty value", std::string()},
    {"tenth", 0.1f},
    {"negative zero", -0.0f},
    {"denormal", std::numeric_limits<float>::denorm_min()},
    {"huge", std::numeric_limits<float>::max()},
    {"lowest", std::numeric_limits<float>::lowest()},
    {"nan", std::numeric_limits<float>::quiet_NaN()},
    {"inf", std::numeric_limits<float>::infinity()},
    {"-inf", -std::numeric_limits<float>::infinity()},
    {"CurrentBattleSeversID", std::string("3")},
};

// The type held by the variant picks the setter. get_if gives null for another type, so the last
// branch is reached only by strings; a further type in Prefs::Value would make std::get throw
// there.
void set(Prefs& p, const Entry& e) {
    if (auto* i = std::get_if<int>(&e.value))
        p.set_int(e.key, *i);
    else if (auto* f = std::get_if<float>(&e.value))
        p.set_float(e.key, *f);
    else
        p.set_string(e.key, std::get<std::string>(e.value));
}

// The defaults 7 and "x" occur in no row of kEntries, so a getter that falls back to its default
// cannot pass by chance.
void expect_value(const Prefs& p, const Entry& e) {
    // A failed ASSERT leaves only this helper, and the calling loop goes on with the next entry.
    ASSERT_TRUE(p.has(e.key)) << e.key;
    if (auto* i = std::get_if<int>(&e.value)) {
        EXPECT_EQ(p.get_int(e.key, 7), *i) << e.key;
    } else if (auto* f = std::get_if<float>(&e.value)) {
        const float got = p.get_float(e.key, 7);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct round trip.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got)) << e.key;
        } else {
            EXPECT_EQ(got, *f) << e.key;
            // -0.0f == 0.0f is true, so only the sign bit shows whether "negative zero" survived.
            EXPECT_EQ(std::signbit(got), std::signbit(*f)) << e.key;
        }
    } else {
        EXPECT_EQ(p.get_string(e.key, "x"), std::get<std::string>(e.value)) << e.key;
    }
}

TEST(Prefs, RoundTripThroughTheFile) {
    TempDir dir;
    const auto file = dir / std::string(Prefs::kFileName);
    {
        Prefs p(file);
        for (const auto& e : kEntries) set(p, e);
        for (const auto& e : kEntries) expect_value(p, e);  // readable before saving
        // Setters change memory only; the file first appears with save().
        EXPECT_FALSE(std::filesystem::exists(file));
        ASSERT_TRUE(p.save());
        EXPECT_FALSE(p.dirty());
    }
    // Installed before the second load, so that a complaint about the file just written would be
    // caught.
    LogCapture log;
    Prefs again(file);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(again.size(), std::size(kEntries));
    for (const auto& e : kEntries) expect_value(again, e);
}

// A key has one value whatever its type: the string replaces the int, get_int falls back to -1,
// and the size stays 1 instead of counting one "k" per type.
TEST(Prefs, OverwriteChangesTheType) {
    Prefs p;
    p.set_int("k", 5);
    p.set_string("k", "five");
    EXPECT_EQ(p.get_int("k", -1), -1);
    EXPECT_EQ(p.get_string("k"), "five");
    EXPECT_EQ(p.size(), 1u);
}

// No getter converts. The int 3 is not offered as 3.0f, and the text "12" is not parsed as a
// number, so each row has its real value in one column at most and the passed default in the
// others.
TEST(Prefs, GetterOfAnotherTypeGivesItsDefault) {
    Prefs p;
    p.set_int("int", 3);
    p.set_float("float", 2.5f);
    p.set_string("string", "12");
    const struct {
        const char* key;
        int as_int;
        float as_float;
        const char* as_string;
    } cases[] = {
        {"int", 3, -1.0f, "default"},
        {"float", -1, 2.5f, "default"},
        {"string", -1, -1.0f, "12"},  // a number in text stays text
        {"missing", -1, -1.0f, "default"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.get_int(c.key, -1), c.as_int) << c.key;
        EXPECT_EQ(p.get_float(c.key, -1.0f), c.as_float) << c.key;
        EXPECT_EQ(p.get_string(c.key, "default"), c.as_string) << c.key;
    }
    // Without a second argument the fallback is 0 for ints and the empty string for text.
    EXPECT_EQ(p.get_int("missing"), 0);
    EXPECT_EQ(p.get_string("missing"), "");
}

TEST(Prefs, DeleteOneAndAll) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    Prefs p(file);
    p.set_int("a", 1);
    p.set_int("b", 2);
    p.set_int("c", 3);
    p.delete_key("b");
    // Deleting a key that was never set is allowed and leaves the other keys alone.
    p.delete_key("absent");
    EXPECT_FALSE(p.has("b"));
    EXPECT_TRUE(p.has("a"));
    ASSERT_TRUE(p.save());
    // The temporary store reads the file again, which shows that the deletion reached the disk and
    // not just p's memory.
    EXPECT_FALSE(Prefs(file).has("b"));
    EXPECT_TRUE(Prefs(file).has("c"));
    p.delete_all();
    EXPECT_EQ(p.size(), 0u);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(Prefs(file).size(), 0u);
}

TEST(Prefs, SaveLeavesNoTemporaryAndReplacesAStaleOne) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    const auto temp = dir / "prefs.json.tmp";
    // Cut off inside a key, so it could not be parsed. The load has to ignore it, and the next
    // save has to write over it.
    write_file(temp, "{\"version\":1,\"int\":{\"half-written");  // left by a crash
    Prefs p(file);
    EXPECT_EQ(p.size(), 0u);
    p.set_int("fighting", 1);
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(Prefs(file).get_int("fighting"), 1);
}

TEST(Prefs, FailedSaveKeepsThePreviousFile) {
    LogCapture log;
    TempDir dir;
    const auto file = dir / "prefs.json";
    Prefs p(file);
    p.set_string("old", "value");
    ASSERT_TRUE(p.save());
    const std::string before = read_file(file);

    // A folder under the temporary's name makes opening it for writing fail, so the save stops
    // before the real file is touched.
    std::filesystem::create_directory(dir / "prefs.json.tmp");  // the temporary cannot be written
    p.set_string("old", "changed");
    EXPECT_FALSE(p.save());
    // The flag stays set after a failure, so the change still counts as unsaved and a later save
    // can write it.
    EXPECT_TRUE(p.dirty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "Prefs: cannot save"));
    EXPECT_EQ(read_file(file), before);
    EXPECT_EQ(p.get_string("old"), "changed");  // still in memory

    // remove() also deletes an empty folder, which clears the way for the retry.
    std::filesystem::remove(dir / "prefs.json.tmp");
    EXPECT_TRUE(p.save());
    EXPECT_EQ(Prefs(file).get_string("old"), "changed");
}

TEST(Prefs, MissingFileIsEmptyWithoutError) {
    LogCapture log;
    TempDir dir;
    // Neither the folder nor the file exists. That is the normal first start, so nothing is
    // logged, unlike a file that exists but is empty.
    Prefs p(dir / "nested" / "prefs.json");
    EXPECT_EQ(p.size(), 0u);
    EXPECT_TRUE(log.lines().empty());
    p.set_int("a", 1);
    EXPECT_TRUE(p.save());  // creates the folder
}

// A default-constructed Prefs has no path. Values work as usual, but save() reports failure and
// logs it.
TEST(Prefs, InMemoryPrefsCannotSave) {
    LogCapture log;
    Prefs p;
    p.set_int("a", 1);
    EXPECT_FALSE(p.save());
    EXPECT_TRUE(log.contains(LogLevel::Error, "no file"));
}

// The temporary Prefs dies at the end of its statement without a call to save(), so the 9 can
// reach the file only through the destructor.
TEST(Prefs, UnsavedChangesAreSavedOnDestruction) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    { Prefs(file).set_int("kept", 9); }
    EXPECT_EQ(Prefs(file).get_int("kept"), 9);
}

// One fault per row, and one is enough to refuse the whole text. The integer limits are missed by
// exactly one: 2147483648 is the largest int plus 1, and -2147483649 the smallest minus 1. The
// text is a std::string so that NulInside keeps all its 23 bytes.
const struct DamagedCase {
    const char* name;
    std::string text;
} kDamaged[] = {
    {"Empty", ""},
    {"Whitespace", " \n\t"},
    {"Garbage", "hello"},
    {"OpenBrace", "{"},
    {"NotAnObject", "[1,2]"},
    {"NoVersion", R"({"int":{}})"},
    {"OtherVersion", R"({"version":2,"int":{}})"},
    {"UnknownSection", R"({"version":1,"bool":{"a":true}})"},
    {"StringInInts", R"({"version":1,"int":{"a":"1"}})"},
    {"FractionInInts", R"({"version":1,"int":{"a":1.5}})"},
    {"IntTooLarge", R"({"version":1,"int":{"a":2147483648}})"},
    {"IntTooSmall", R"({"version":1,"int":{"a":-2147483649}})"},
    {"HugeDigits", R"({"version":1,"int":{"a":99999999999999999999999999}})"},
    {"PlusSign", R"({"version":1,"int":{"a":+1}})"},
    {"BadFloat", R"({"version":1,"float":{"a":1e}})"},
    {"FloatWord", R"({"version":1,"float":{"a":"one"}})"},
    {"BadEscape", R"({"version":1,"string":{"a":"\q"}})"},
    {"ShortUnicode", R"({"version":1,"string":{"a":"\u12"}})"},
    {"LoneHighSurrogate", R"({"version":1,"string":{"a":"\ud800x"}})"},
    {"LoneLowSurrogate", R"({"version":1,"string":{"a":"\udc00"}})"},
    {"RawNewlineInString", "{\"version\":1,\"string\":{\"a\":\"x\ny\"}}"},
    {"Unterminated", R"({"version":1,"string":{"a":"abc)"},
    {"MissingColon", R"({"version":1,"int":{"a" 1}})"},
    {"TrailingComma", R"({"version":1,"int":{"a":1,}})"},
    {"TextAfterTheEnd", R"({"version":1} x)"},
    {"TwoObjects", R"({"version":1}{"version":1})"},
    {"NulInside", std::string("{\"version\":1,\0\"int\":{}}", 23)},
};

TEST(Prefs, DamagedFileIsLoggedAndReadAsEmpty) {
    for (const auto& c : kDamaged) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.json";
        write_file(file, c.text);
        // A new capture for each row, so the message of an earlier row cannot satisfy the check.
        LogCapture log;
        Prefs p(file);
        EXPECT_EQ(p.size(), 0u);
        EXPECT_TRUE(log.contains(LogLevel::Error, "is damaged"));
        EXPECT_EQ(read_file(file), c.text);  // untouched until something is saved
        // Damage does not block the store: new values are accepted and the next save replaces the
        // bad file.
        p.set_int("fresh", 1);
        ASSERT_TRUE(p.save());
        EXPECT_EQ(Prefs(file).get_int("fresh"), 1);
    }
}

// Sections may come before "version". -2.5e-1 is exactly -0.25 in binary, so plain equality works.
// The surrogate pair d83c df31 joins to U+1F331: 0x10000 + (0x3c << 10) + 0x331.
TEST(Prefs, AcceptsAnyJsonSpacingAndEscapes) {
    const auto values = Prefs::parse(
        " {\r\n \"float\" : { \"f\" : -2.5e-1 } , \"version\" : 1 ,"
        " \"string\" : {\"s\":\"\\u00e9\\ud83c\\udf31\\/\"}, \"int\": {} } ");
    ASSERT_TRUE(values);
    EXPECT_EQ(std::get<float>(values->at("f")), -0.25f);
    EXPECT_EQ(std::get<std::string>(values->at("s")), "é🌱/");
}

TEST(Prefs, EveryTruncationOfAFileIsDamaged) {
    Prefs::Values values;
    for (const auto& e : kEntries) values[e.key] = e.value;
    const std::string text = Prefs::serialize(values);
    // The full text has to parse first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(Prefs::parse(text));
    // The last brace closes the outer object. The longest prefix tried has n == end and lacks just
    // that brace; longer ones could lose only what follows the object, so they are left out.
    const size_t end = text.find_last_of('}');
    for (size_t n = 0; n < end + 1; ++n) EXPECT_FALSE(Prefs::parse(std::string_view(text).substr(0, n))) << n;
}

TEST(Prefs, RandomAndMutatedTextsNeverCrash) {
    Prefs::Values values;
    for (const auto& e : kEntries) values[e.key] = e.value;
    const std::string good = Prefs::serialize(values);
    // The fixed seed gives the same texts on every run, so a crash can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < edits; ++k) text[rng() % text.size()] = static_cast<char>(rng() % 256);
        // Either result of parse is fine here. Whatever it accepts must also be something
        // serialize can write.
        if (auto parsed = Prefs::parse(text)) Prefs::serialize(*parsed);
        // Noise made from the characters of the format gets further into the parser than random
        // bytes would.
        constexpr std::string_view alphabet = "{}[]\":,\\u0123456789abcdefintversion.-+e \n";
        std::string noise(rng() % 64, '\0');
        for (char& ch : noise) ch = alphabet[rng() % alphabet.size()];
        Prefs::parse(noise);
    }
}

TEST(Prefs, FolderInPlaceOfTheFileIsLogged) {
    // Declared first and so destroyed last: p still has an unsaved change at the end, and its
    // destructor may log while the capture is alive.
    LogCapture log;
    TempDir dir;
    std::filesystem::create_directory(dir / "prefs.json");
    Prefs p(dir / "prefs.json");
    EXPECT_EQ(p.size(), 0u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "is not a file"));
    p.set_int("a", 1);
    EXPECT_FALSE(p.save());
}

}  // namespace
}  // namespace engine_test
