// Localisation: the translation table and Replace, L per language, the stored language choice and the
// first-run choice, the elements that follow a language change, and the shipped table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "core/data/dbconfig.h"
#include "core/data/dbtable.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "core/text/LocalLanguageSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "tests/engine/temp_dir.h"

namespace {

using Record = LocalLanguageSD::Record;

// The text arguments stand in the order of the language types 0 to 4, so the position of a text in
// a row below tells which type reads it: 0 Chinese, 1 English, 2 tw, 3 Japanese, 4 Korean.
Record row(int id, std::string zh, std::string en, std::string tw, std::string ja, std::string ko) {
    Record r;
    r.id = id;
    r.chinese = std::move(zh);
    r.english = std::move(en);
    r.tw = std::move(tw);
    r.japanese = std::move(ja);
    r.korean = std::move(ko);
    return r;
}

// A bridge that records the SDK language changes and starts none of the SDK routines.
class RecordingBridge : public channel {
public:
    // Holds every index passed to changelanguage, in call order. A test clears it before the step
    // it wants to look at, or creates the bridge late enough that earlier calls are missing from
    // it.
    std::vector<int> changes;
    // The call is recorded and then still handed to the base class, because the tests also read
    // Locallanguage() afterwards and expect it to have followed the change.
    void changelanguage(int index, changeLGcomplet clg) override {
        changes.push_back(index);
        channel::changelanguage(index, std::move(clg));
    }

protected:
    // Only the instance pointer is set and the base awake is not called. Code that goes through
    // channel::inst then reaches this recorder.
    void awake() override { inst = this; }
};

// A world with a translation table of a few rows, the language statics reset around each test.
class Localisation : public ::testing::Test {
protected:
    // The language type and the channel id are statics that outlive the world, so a value left by
    // another test would change what L and Replace return here.
    void SetUp() override {
        LocalLanguage::mLocalLanguageType = 0;
        channel::channelId = 1;
        table = world.create("dbconfig")->add_component<LocalLanguageSD>();
        // The rows overlap on purpose. The key of row 1 is contained in the key of row 2 and
        // stands before it, row 5 has empty columns, and row 6 produces the text that is the key
        // of row 7. Changing their order changes the results expected in the Replace test.
        table->records = {
            row(1, "金币", "Coins", "金幣", "コイン", "코인"),
            row(2, "金币不够", "Not enough coins", "金幣不夠", "コインが足りない", "코인 부족"),
            row(3, "咖啡", "Café", "咖啡", "カフェ", "카페"),
            row(4, "提示", "Tip", "提示", "ヒント", "안내"),
            row(5, "空白", "", "", "", ""),
            row(6, "甲", "乙", "乙", "乙", "乙"),
            row(7, "乙", "Z", "Z", "Z", "Z"),
        };
        // Assigning records directly bypasses Load, so the index over the Chinese texts has to be
        // built by hand after the last row is in place.
        table->IndexNames();
    }
    // The reset is repeated after the test because the plain TEST cases in this program have no
    // fixture to do it for them.
    void TearDown() override {
        LocalLanguage::mLocalLanguageType = 0;
        channel::channelId = 1;
    }

    RecordingBridge* make_bridge() { return world.create("channel")->add_component<RecordingBridge>(); }

    // The text is set before the caller adds a ModifyLanguage, since that component takes its key
    // from the text it finds when it is added.
    engine::ui::Text* make_text(std::string shown, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = world.create("label", parent);
        auto* text = go->add_component<engine::ui::Text>();
        text->set_text(std::move(shown));
        return text;
    }

    engine::World world;
    // Points at a component owned by the world above. It dangles once a test destroys the object
    // and steps the world.
    LocalLanguageSD* table = nullptr;
};

TEST_F(Localisation, ReplaceExactMatchFirstThenOrderedSubstringsThenTheEnglishFilter) {
    struct Case {
        const char* name;
        // Kept apart from the type asked for because the two steer different things: the type
        // picks the column, while this one decides whether the ASCII filter runs at the end.
        int current;  // LocalLanguage::mLocalLanguageType
        int type;     // the type asked for
        std::string text;
        std::string expected;
    };
    // Two traces. "甲丙" with type 2 becomes "乙丙" through row 6 and then "Z丙" through row 7.
    // "我的金币不够了" with type 3 has its 金币 replaced by row 1 first, so the longer key of row 2 no
    // longer occurs and 不够 stays. "Café" keeps its last letter because an exact match returns
    // without passing the filter.
    const Case cases[] = {
        {"exact english keeps its non-ASCII letter", 1, 1, "咖啡", "Café"},
        {"exact japanese", 3, 3, "金币不够", "コインが足りない"},
        {"exact with a type outside 0..4", 1, 7, "金币", "金币"},
        {"english: untranslated chinese dropped", 1, 1, "猫金币123", "Coins123"},
        {"english: substring translated, ascii kept", 1, 1, "x金币y", "xCoinsy"},
        {"japanese without a record: unchanged", 3, 3, "没有记录的文字", "没有记录的文字"},
        {"japanese: untranslated chinese kept", 3, 3, "买金币", "买コイン"},
        {"type 0 exact", 0, 0, "金币不够", "金币不够"},
        {"type 0 substring", 0, 0, "买金币不够", "买金币不够"},
        {"the earlier, shorter record wins", 3, 3, "我的金币不够了", "我的コイン不够了"},
        {"korean: every occurrence", 4, 4, "金币和金币", "코인和코인"},
        {"an empty column removes the text", 3, 3, "前空白后", "前后"},
        {"each record works on the result of the earlier ones", 2, 2, "甲丙", "Z丙"},
        {"filter follows the current language, not the type", 1, 3, "买金币", "" },
        {"no filter for english asked while japanese is current", 3, 1, "买金币", "买Coins"},
        {"type outside 0..4, not exact: unchanged", 3, 9, "买金币", "买金币"},
        {"type outside 0..4 while english is current: filtered", 1, 9, "a买金币", "a"},
        {"empty text", 1, 1, "", ""},
    };
    for (const Case& c : cases) {
        // Has to be set for every case, as Replace reads this static for the filter even though
        // the type is passed to it.
        LocalLanguage::mLocalLanguageType = c.current;
        EXPECT_EQ(table->Replace(c.text, c.type), c.expected) << c.name;
    }
}

TEST_F(Localisation, LInEveryLanguageAndForAMissingText) {
    struct Case {
        int type;
        std::string known, missing;
    };
    // A text without a row comes back unchanged in every language but English. There the filter
    // drops each non-ASCII character, and a text made of nothing else ends up empty.
    const Case cases[] = {
        {0, "提示", "不存在的文字"},
        {1, "Tip", ""},
        {2, "提示", "不存在的文字"},
        {3, "ヒント", "不存在的文字"},
        {4, "안내", "不存在的文字"},
    };
    for (const Case& c : cases) {
        LocalLanguage::mLocalLanguageType = c.type;
        EXPECT_EQ(LocalLanguage::L("提示"), c.known) << c.type;
        EXPECT_EQ(LocalLanguage::L("不存在的文字"), c.missing) << c.type;
        // This text is no key itself, so it takes the substring path. "Lv.3 " is plain ASCII and
        // survives the English filter as well.
        EXPECT_EQ(LocalLanguage::L("Lv.3 提示"), c.type == 1 ? "Lv.3 Tip" : "Lv.3 " + c.known) << c.type;
    }
}

TEST_F(Localisation, LWithoutATableKeepsTheText) {
    // Destruction is deferred: the component is gone and inst is null only after the world has
    // stepped.
    world.destroy(table->game_object());
    world.step(0.02);
    ASSERT_EQ(LocalLanguageSD::inst, nullptr);
    // English is the telling choice here. With a table the filter could empty a Chinese text,
    // whereas without one L returns its argument before any filtering.
    LocalLanguage::mLocalLanguageType = 1;
    EXPECT_EQ(LocalLanguage::L("提示"), "提示");
}

TEST_F(Localisation, RowsSetInCodeWithABadKeyStayOutOfTheIndex) {
    engine::LogCapture log;
    // The fixture already holds seven rows at indexes 0 to 6, so these two sit at 7 and 8. The
    // messages expected below name that zero-based index next to the id.
    table->records.push_back(row(8, "金币", "Gold", "金", "金", "금"));
    table->records.push_back(row(9, "", "x", "x", "x", "x"));
    // Indexing runs again over the whole vector. The rejected rows stay in records and are only
    // kept out of the lookup and of the substring search.
    table->IndexNames();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "row 7 (id 8): duplicate chinese text '金币' left out"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "row 8 (id 9): empty chinese text left out"));
    LocalLanguage::mLocalLanguageType = 1;
    EXPECT_EQ(LocalLanguage::L("金币"), "Coins") << "the first row of a text stays";
    // A string search finds an empty text at any position, so an empty key in the substring pass
    // would match everywhere. This result shows that row 9 takes no part in it.
    EXPECT_EQ(LocalLanguage::L("a金币"), "aCoins") << "an empty text is never searched for";
}

// --- loading ---------------------------------------------------------------------------------------------

TEST(LocalLanguageSDLoad, BadRowsAreLoggedAndSkipped) {
    engine_test::TempDir dir;
    {
        // The stream lives in its own block so that its destructor flushes and closes the file
        // before Load reads it.
        std::ofstream out(dir / "LocalLanguageSD.json");
        // Rows 0 and 6 are good and each row between them breaks one rule. Row 4 has a new Chinese
        // text but repeats the id of row 0, and row 5 lacks the key field altogether, which is
        // reported like an empty one.
        out << R"([
            {"id": 1, "chinese": "提示", "english": "Tip", "tw": "提示", "japanese": "ヒント", "korean": "안내"},
            {"id": 2, "chinese": "", "english": "Empty", "tw": "", "japanese": "", "korean": ""},
            {"id": 3, "chinese": "提示", "english": "Hint", "tw": "提示", "japanese": "ヒント", "korean": "힌트"},
            {"id": 4, "chinese": "金币", "english": 5},
            {"id": 1, "chinese": "钥匙", "english": "Keys", "tw": "鑰匙", "japanese": "鍵", "korean": "열쇠"},
            {"id": 6, "english": "No key"},
            {"id": 7, "chinese": "钻石", "english": "Diamonds", "tw": "鑽石", "japanese": "ダイヤ", "korean": "다이아"}
        ])";
    }
    engine::World world;
    engine::LogCapture log;
    auto* table = world.create("dbconfig")->add_component<LocalLanguageSD>();
    // Bad rows do not make Load fail. It still returns true and keeps the rest, so callers learn
    // about skipped rows only from the log.
    ASSERT_TRUE(table->Load(dir.path()));

    struct Skipped {
        const char* line;
    };
    const Skipped skipped[] = {
        {"LocalLanguageSD: row 1 (id 2): empty chinese text; row skipped"},
        {"LocalLanguageSD: row 2 (id 3): duplicate chinese text '提示'; row skipped"},
        {"LocalLanguageSD: row 3 (id 4): field 'english' is not a text; row skipped"},
        {"LocalLanguageSD: row 4 (id 1): duplicate id; row skipped"},
        {"LocalLanguageSD: row 5 (id 6): empty chinese text; row skipped"},
    };
    for (const Skipped& s : skipped) EXPECT_TRUE(log.contains(engine::LogLevel::Error, s.line)) << s.line;
    // Seven rows less the five skipped ones. Unlike rows set in code, rows rejected by Load do not
    // enter records at all.
    ASSERT_EQ(table->records.size(), 2u);
    EXPECT_EQ(table->Replace("提示", 1), "Tip");
    EXPECT_EQ(table->Replace("钻石", 3), "ダイヤ");
    // The row with the repeated id is dropped as a whole, so its otherwise unused Chinese text
    // cannot be found either.
    EXPECT_EQ(table->FindName("钥匙"), nullptr);
}

TEST(LocalLanguageSDLoad, BuiltWithTheOtherTablesOnDbconfig) {
    engine::World world;
    engine::GameObject* root = world.create("dbconfig");
    // The capture must exist before Build runs, because the tables are loaded inside that call and
    // the last check looks for their error lines.
    engine::LogCapture log;
    dbconfig::Build(*root, dbconfig::DefaultDir());
    LocalLanguageSD* table = root->get_component<LocalLanguageSD>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LocalLanguageSD::inst, table);
    EXPECT_FALSE(table->records.empty());
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "LocalLanguageSD"));
}

// The shipped rows: one per shown text, every column written, numbers and Latin pieces kept.
TEST(LocalLanguageSDLoad, ShippedTableIsCompleteAndConsistent) {
    engine::World world;
    engine::LogCapture log;
    auto* table = world.create("dbconfig")->add_component<LocalLanguageSD>();
    ASSERT_TRUE(table->Load(dbconfig::DefaultDir()));
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "LocalLanguageSD")) << "no row is skipped";
    EXPECT_GT(table->records.size(), 300u);

    // Matches a run of digits, a Latin word with an optional dot after it, or three dots.
    // "(最低等级：Lv.5)" yields "Lv." and "5", and both must turn up in each translation. The bytes of
    // Chinese characters match none of the three.
    const std::regex piece("[0-9]+|[A-Za-z]+\\.?|\\.\\.\\.");
    std::set<int> ids;
    // Starts at the largest value so that the first row passes the length check whatever its
    // length.
    size_t previous_length = SIZE_MAX;
    for (const Record& r : table->records) {
        EXPECT_TRUE(ids.insert(r.id).second) << r.id;
        // Type 0 is the Chinese key itself and is the text the others are compared with, so the
        // walk begins at 1.
        for (int type = 1; type < LocalLanguageSD::kTypeCount; ++type) {
            const std::string& text = *LocalLanguageSD::Column(r, type);
            EXPECT_FALSE(text.empty()) << r.chinese << " column " << type;
            for (auto it = std::sregex_iterator(r.chinese.begin(), r.chinese.end(), piece); it != std::sregex_iterator();
                 ++it) {
                const std::string p = it->str();
                // Both sides are lowered, as a translation may write a Latin word with other
                // capitals. The cast to unsigned char is needed because tolower is undefined for
                // the negative values that UTF-8 bytes can have as plain char.
                std::string lower_text = text, lower_p = p;
                for (char& ch : lower_text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                for (char& ch : lower_p) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                EXPECT_NE(lower_text.find(lower_p), std::string::npos) << r.chinese << " column " << type << " lacks " << p;
            }
        }
        // Composed English texts end in the ASCII filter, which would cut a letter such as é out
        // of a translation. An exact match would hide this, so the table is held to ASCII
        // throughout.
        for (char ch : r.english) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << r.chinese << ": " << r.english;
        // Longest first, so a composed text takes the longest phrase before a shorter one inside it.
        size_t length = 0;
        // Counts characters instead of bytes: UTF-8 continuation bytes have the form 10xxxxxx and
        // are not counted. "金币" is six bytes long and gives 2.
        for (unsigned char ch : r.chinese) length += (ch & 0xC0) != 0x80;
        // Equal lengths may follow each other. A new row has to be inserted among those of its own
        // length, not appended at the end.
        EXPECT_LE(length, previous_length) << r.chinese;
        previous_length = length;
    }
    const char* shown[] = {"服务器连接中...", "登陆中", "提示", "广告加载中", "金币", "网络连接失败,重连中",
                           "服务器连接失败", "恢复战斗中", "登陆成功", "战斗结束"};
    for (const char* text : shown) EXPECT_NE(table->FindName(text), nullptr) << text;

    // A few composed texts, as pages build them.
    LocalLanguage::mLocalLanguageType = 1;
    // Numbers, spaces and ASCII signs pass through untouched while the words around them are
    // replaced one by one. A Chinese word without a row would simply vanish in English, so the
    // full result is compared. The type is put back to 0 at the end, as this test has no fixture.
    EXPECT_EQ(LocalLanguage::L("活动剩余时间： 3 小时 5 分钟 2 秒"), "Time left: 3 h 5 min 2 s");
    EXPECT_EQ(LocalLanguage::L("(最低等级：Lv.5)"), "(Min. level: Lv.5)");
    EXPECT_EQ(LocalLanguage::L("第7天赠送金色传说英雄"), "Day 7: a golden Legendary hero for free");
    EXPECT_EQ(LocalLanguage::L("第3天"), "Day 3");
    LocalLanguage::mLocalLanguageType = 0;
}

// Whether text holds a Han character (U+4E00..U+9FFF, three UTF-8 bytes led by E4..E9).
bool HasHan(const std::string& text) {
    // Writing the bound as i + 2 < size keeps the unsigned arithmetic from wrapping for texts
    // shorter than three bytes, which hold no Han character anyway.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        // The scan visits every byte, including the middle of a character. Continuation bytes lie
        // in 80..BF and fail the lead byte test, so no character is read from a wrong offset.
        if (b0 < 0xE4 || b0 > 0xE9 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
        // Takes four bits from the lead byte and six from each of the other two. For 金 the bytes
        // E9 87 91 give 0x9000 + 0x1C0 + 0x11 = 0x91D1.
        const unsigned cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        // Lead byte E4 already begins at U+4000, hence the lower bound. No upper one is needed, as
        // E9 ends at U+9FFF. Kana lead with E3 and Hangul syllables with EA to ED, so neither
        // counts.
        if (cp >= 0x4E00) return true;
    }
    return false;
}

// Every Chinese text of the other shipped tables (hero, skill, monster, chest, task, shop texts, tips, ...)
// has a row: without one a page shows it untranslated, and in English as nothing at all. Every field is
// taken as shown except the few below, so a new table or field with Chinese texts needs its rows too.
TEST(LocalLanguageSDLoad, EveryShownTextOfTheShippedDataSetHasARow) {
    struct Hidden {
        const char* table;
        const char* field;
    };
    const Hidden hidden[] = {
        {"SkillsSD", "desc"},                  // not read
        {"SkillsSD", "ashow"},                 // the display rule of the skill's numbers
        {"HeroSD", "ashow"},                   // not read
        {"RobotnameSD", "name1"},              // nickname parts, put into the name field as they are
        {"RobotnameSD", "name2"},
        {"SensitivewordSD", "sensitiveWord"},  // banned words, only matched
    };
    // Tables that must yield at least one checked text. Without this list a table that was renamed
    // or lost its texts would make the walk pass with nothing examined.
    const char* with_shown_texts[] = {"AchievementSD", "HeroSD", "MonsterSD", "NovicetaskSD", "OrderSD",
                                      "SkillsSD",      "TaskSD", "TboxSD",    "TipsSD"};

    engine::World world;
    auto* table = world.create("dbconfig")->add_component<LocalLanguageSD>();
    ASSERT_TRUE(table->Load(dbconfig::DefaultDir()));

    const auto is_hidden = [&](const std::string& t, const std::string& f) {
        for (const Hidden& h : hidden)
            if (t == h.table && f == h.field) return true;
        return false;
    };
    std::map<std::string, size_t> shown;                   // table -> Chinese texts checked
    // Filled for hidden fields and for values that are no strings too, because the last loop uses
    // it to prove that each hidden entry still names a field of the data.
    std::set<std::pair<std::string, std::string>> fields;  // every (table, field) met
    // The iteration order of a directory is unspecified, so nothing below depends on which table
    // comes first. Subdirectories are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(dbconfig::DefaultDir())) {
        const std::string name = entry.path().stem().string();
        // The translation table is left out of its own check: its tw and Japanese columns contain
        // Han characters that are results and not keys.
        if (entry.path().extension() != ".json" || name == LocalLanguageSD::kName) continue;
        const auto doc = dbdata::ReadJsonFile(entry.path(), name);
        ASSERT_TRUE(doc.has_value()) << name;
        if (!doc->is_array()) continue;
        for (const auto& r : *doc) {
            if (!r.is_object()) continue;
            for (auto it = r.begin(); it != r.end(); ++it) {
                // Has to come before the hidden test on the next line, otherwise a hidden field
                // would never be recorded and the final check would fail.
                fields.emplace(name, it.key());
                if (!it.value().is_string() || is_hidden(name, it.key())) continue;
                const std::string text = it.value().get<std::string>();
                if (!HasHan(text)) continue;
                ++shown[name];
                EXPECT_NE(table->FindName(text), nullptr) << name << "." << it.key() << ": no row for '" << text << "'";
            }
        }
    }
    // The index operator creates a zero count for a table that was never met, so a missing file
    // fails here like a table without Chinese text.
    for (const char* t : with_shown_texts) EXPECT_GT(shown[t], 0u) << t << ": no Chinese text found";
    // A renamed field would otherwise keep its texts out of the walk.
    for (const Hidden& h : hidden) EXPECT_TRUE(fields.count({h.table, h.field})) << h.table << "." << h.field;
}

// --- the stored choice ------------------------------------------------------------------------------------

TEST_F(Localisation, ModifyStaticTextStoresTheTypeAndTellsTheSdk) {
    struct Case {
        int type;
        int sdk_index;
    };
    // The SDK knows fewer languages than the game. Type 0 maps to 1 and type 2 to 3, while
    // English, Japanese and Korean all map to 2.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 2}};
    RecordingBridge* bridge = make_bridge();
    for (const Case& c : cases) {
        // Cleared in each round so that the comparison with a one-element vector shows exactly one
        // call for this change.
        bridge->changes.clear();
        LocalLanguage::ModifyStaticText(c.type);
        EXPECT_EQ(LocalLanguage::mLocalLanguageType, c.type);
        // The default of -1 is no language type, so a value that was not stored cannot pass for
        // type 0.
        EXPECT_EQ(world.prefs().get_int(LocalLanguage::kPrefKey, -1), c.type);
        EXPECT_EQ(bridge->changes, std::vector<int>{c.sdk_index}) << c.type;
        EXPECT_EQ(bridge->Locallanguage(), c.sdk_index) << c.type;
    }
}

TEST_F(Localisation, TheChoiceIsSavedAndRestoredAtTheNextStart) {
    engine_test::TempDir dir;
    ASSERT_TRUE(world.prefs().open(dir / "prefs.json"));
    LocalLanguage::ModifyStaticText(4);
    // A second Prefs object reads the file afresh, which shows that ModifyStaticText has already
    // written the choice to disk and not just to memory.
    EXPECT_EQ(engine::Prefs(dir / "prefs.json").get_int(LocalLanguage::kPrefKey, -1), 4);

    // Next run: the type starts at 0 and comes back from the stored preferences when LocalLanguage starts.
    LocalLanguage::mLocalLanguageType = 0;
    // Created only after the choice was made, so changes would show a call made while restoring
    // and nothing earlier.
    RecordingBridge* bridge = make_bridge();
    engine::ui::Text* label = make_text("提示");
    label->game_object()->add_component<ModifyLanguage>();
    world.create("LocalLanguage")->add_component<LocalLanguage>();
    ASSERT_NE(LocalLanguage::inst, nullptr);
    // One step is enough for both: LocalLanguage restores the type, and the label, although
    // created before it, already shows the Korean text in the same frame.
    world.step(0.02);
    EXPECT_EQ(LocalLanguage::mLocalLanguageType, 4);
    EXPECT_EQ(bridge->Locallanguage(), 2) << "the bridge is given 5 and keeps 2";
    EXPECT_TRUE(bridge->changes.empty()) << "restoring tells the bridge directly";
    EXPECT_EQ(label->text(), "안내");
}

TEST_F(Localisation, WithoutAStoredChoiceStartKeepsTheType) {
    RecordingBridge* bridge = make_bridge();
    // A value that differs from what type 0 would give (1), so a needless call to the bridge at
    // the start would be seen below.
    bridge->Locallanguage(3);
    world.create("LocalLanguage")->add_component<LocalLanguage>();
    world.step(0.02);
    EXPECT_EQ(LocalLanguage::mLocalLanguageType, 0);
    EXPECT_EQ(bridge->Locallanguage(), 3);
}

TEST_F(Localisation, FirstRunChoiceFromTheSystemLanguage) {
    using engine::SystemLanguage;
    struct Case {
        const char* name;
        SystemLanguage system;
        uint32_t channel_id;
        // Empty means that the key is absent before the call, which is a different state from a
        // stored 0.
        std::optional<int> stored_before;
        int expected_type;
        std::optional<int> expected_stored;
    };
    const Case cases[] = {
        {"simplified", SystemLanguage::ChineseSimplified, 1, {}, 0, 0},
        {"traditional", SystemLanguage::ChineseTraditional, 1, {}, 2, 2},
        {"english", SystemLanguage::English, 1, {}, 1, 1},
        {"japanese", SystemLanguage::Japanese, 1, {}, 3, 3},
        {"korean", SystemLanguage::Korean, 1, {}, 4, 4},
        {"french phone on channel 2", SystemLanguage::Unknown, 2, {}, 1, 1},
        {"french phone elsewhere: no choice", SystemLanguage::Unknown, 1, {}, 0, std::nullopt},
        {"a stored choice is kept", SystemLanguage::English, 1, 3, 0, 3},
    };
    for (const Case& c : cases) {
        // Each case needs fresh preferences, since a stored choice suppresses the next one. The
        // fixture's world still exists, so the static call below has to act on the newest world.
        engine::World w;
        LocalLanguage::mLocalLanguageType = 0;
        channel::channelId = c.channel_id;
        w.service<engine::Platform>().set_system_language(c.system);
        if (c.stored_before) w.prefs().set_int(LocalLanguage::kPrefKey, *c.stored_before);
        // With a choice already stored it changes nothing. In the last case the type stays 0
        // although 3 is stored, because taking the stored value over is left to LocalLanguage when
        // it starts.
        ModifyLanguage::SetSystemLocalLanguage();
        EXPECT_EQ(LocalLanguage::mLocalLanguageType, c.expected_type) << c.name;
        EXPECT_EQ(w.prefs().has(LocalLanguage::kPrefKey), c.expected_stored.has_value()) << c.name;
        if (c.expected_stored) {
            EXPECT_EQ(w.prefs().get_int(LocalLanguage::kPrefKey), *c.expected_stored) << c.name;
        }
    }
}

// --- elements that follow the language ----------------------------------------------------------------------

TEST_F(Localisation, ElementsTakeTheSceneTextAsKeyAndFollowEveryChange) {
    engine::ui::Text* scene_label = make_text("金币");
    // The key is taken while the component is being added, before any frame has run.
    auto* from_scene = scene_label->game_object()->add_component<ModifyLanguage>();
    EXPECT_EQ(from_scene->key, "金币");

    engine::ui::Text* page_label = make_text("");
    // Creates the component when the object has none and returns the existing one afterwards, so a
    // page may call it each time it sets a text.
    ModifyLanguage* from_page = ModifyLanguage::get(page_label->game_object());
    EXPECT_EQ(ModifyLanguage::get(page_label->game_object()), from_page) << "no second component";
    from_page->SetLG("金币不够");
    EXPECT_EQ(page_label->text(), "金币不够");

    engine::ui::Text* preset_label = make_text("placeholder");
    // A key passed along with the component takes precedence over the text already in the label.
    auto* preset = preset_label->game_object()->add_component<ModifyLanguage>("提示");
    EXPECT_EQ(preset->key, "提示");

    world.step(0.02);  // first frame: each shows L(key)
    EXPECT_EQ(preset_label->text(), "提示");

    struct Case {
        int type;
        const char *scene, *page, *preset;
    };
    // Moving from one foreign language straight to another works only because each element
    // translates its Chinese key anew. The shown text "Coins" has no row of its own. The last case
    // returns to Chinese for the same reason.
    const Case cases[] = {
        {1, "Coins", "Not enough coins", "Tip"},
        {3, "コイン", "コインが足りない", "ヒント"},
        {4, "코인", "코인 부족", "안내"},
        {0, "金币", "金币不够", "提示"},
    };
    for (const Case& c : cases) {
        // The type has to be set first, as RefreshAll writes every label in the language current
        // at that moment.
        LocalLanguage::ModifyStaticText(c.type);
        ModifyLanguage::RefreshAll();
        EXPECT_EQ(scene_label->text(), c.scene) << c.type;
        EXPECT_EQ(page_label->text(), c.page) << c.type;
        EXPECT_EQ(preset_label->text(), c.preset) << c.type;
    }
}

TEST_F(Localisation, AllListsLiveElementsInCreationOrder) {
    // The list is static and shared by all elements, so positions and sizes are taken relative to
    // what it held before.
    const size_t before = ModifyLanguage::msAll.size();
    auto* a = make_text("金币")->game_object()->add_component<ModifyLanguage>();
    auto* b = make_text("提示")->game_object()->add_component<ModifyLanguage>();
    engine::ui::Text* gone_label = make_text("咖啡");
    auto* c = gone_label->game_object()->add_component<ModifyLanguage>();
    ASSERT_EQ(ModifyLanguage::msAll.size(), before + 3);
    EXPECT_EQ(ModifyLanguage::msAll[before], a);
    EXPECT_EQ(ModifyLanguage::msAll[before + 1], b);
    EXPECT_EQ(ModifyLanguage::msAll[before + 2], c);

    world.destroy(gone_label->game_object());
    LocalLanguage::mLocalLanguageType = 1;
    ModifyLanguage::RefreshAll();  // the destroyed element is passed over until it is freed
    world.step(0.02);
    EXPECT_EQ(ModifyLanguage::msAll.size(), before + 2);
    // The pointer may refer to freed memory by now and is compared as an address only, never
    // followed.
    EXPECT_EQ(std::count(ModifyLanguage::msAll.begin(), ModifyLanguage::msAll.end(), c), 0);
}

TEST_F(Localisation, WithoutATextElementNothingChanges) {
    engine::GameObject* bare = world.create("no text");
    // The component can be added to an object without a Text. Its calls then have to return
    // without effect instead of reaching for the missing element.
    ModifyLanguage* m = ModifyLanguage::get(bare);
    m->SetLG("金币");
    m->SetSSNLG("金币", "提示", 3);
    EXPECT_EQ(m->key, "") << "the key is not kept either";
    m->RefreshText();
    EXPECT_EQ(ModifyLanguage::get(nullptr), nullptr);
}

TEST_F(Localisation, SetLGOnAHiddenObjectIsShownWhenItAppears) {
    engine::GameObject* panel = world.create("panel");
    // Hidden before the label exists, so the label has had no frame of its own when SetLG is
    // called. SetLG still writes the text at once.
    panel->set_active(false);
    engine::ui::Text* label = make_text("", panel);
    LocalLanguage::mLocalLanguageType = 3;
    ModifyLanguage::get(label->game_object())->SetLG("提示");
    EXPECT_EQ(label->text(), "ヒント");
    panel->set_active(true);
    world.step(0.02);
    // The label's first visible frame translates the key again. The key is still the Chinese text,
    // so the result does not change.
    EXPECT_EQ(label->text(), "ヒント");
}

TEST_F(Localisation, SetSSNLGShowsThePiecesAndKeepsThemJoined) {
    engine::ui::Text* label = make_text("");
    ModifyLanguage* m = ModifyLanguage::get(label->game_object());
    LocalLanguage::mLocalLanguageType = 1;
    m->SetSSNLG("金币", "提示", 12);
    EXPECT_EQ(label->text(), "CoinsTip12");
    // The joined Chinese text serves as the key for later refreshes. It matches no row as a whole,
    // but rows 1 and 4 replace its parts, so a refresh in English gives "CoinsTip12" again.
    EXPECT_EQ(m->key, "金币提示12");
}

}  // namespace
