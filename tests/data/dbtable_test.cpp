// The table mechanism: lazy id index, row validation at load, missing and broken files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/data/AccountLvl.h"
#include "core/data/Ctt.h"
#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/data/RoundSD.h"
#include "core/data/SensitivewordSD.h"
#include "core/data/SkillsSD.h"
#include "core/data/SmallTables.h"
#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "engine/world.h"
#include "tests/data/data_fixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Keeps record order, so a comparison with a literal list checks both which rows loaded and the
// order they stand in.
template <typename T>
std::vector<int> Ids(const std::vector<T>& records) {
    std::vector<int> ids;
    for (const auto& r : records) ids.push_back(r.id);
    return ids;
}

TEST(DbTableIndex, FirstFindBuildsTheIndexAndLaterFindsKeepIt) {
    // The three ids are out of order and none equals its position, so a search that took the id
    // for an index would fail.
    TaskSD t;
    t.records.resize(3);
    t.records[0].id = 7;
    t.records[1].id = 3;
    t.records[2].id = 12;
    t.records[1].name = "three";
    EXPECT_FALSE(t.IndexBuilt());

    // The index is built inside this call; IndexBuilt was false just before it and is true just
    // after.
    const TaskSD::Record* r = t.find(3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "three");
    EXPECT_TRUE(t.IndexBuilt());
    EXPECT_EQ(t.find(99), nullptr);

    // A record added after the first lookup is not indexed: the index is never rebuilt.
    t.records.push_back({});
    t.records.back().id = 40;
    EXPECT_EQ(t.find(40), nullptr);
    // push_back may have moved the records, so r must not be read from here on. find(12) still has
    // to give the present address of row 2, which a stored position yields and a stored pointer
    // might not.
    EXPECT_EQ(t.find(12), &t.records[2]);
}

TEST(DbTableIndex, RepeatedIdSetInCodeKeepsTheFirstAndIsLogged) {
    // The capture has to exist before the first find, because the duplicate is reported while that
    // call builds the index.
    LogCapture log;
    TaskSD t;
    t.records.resize(3);
    t.records[0].id = 1;
    t.records[1].id = 2;
    t.records[2].id = 1;
    // Only row 0 gets a name, which tells the two records with id 1 apart. Rows are counted from
    // zero in the log, so the repeat is reported at row 2.
    t.records[0].name = "first";
    ASSERT_NE(t.find(1), nullptr);
    EXPECT_EQ(t.find(1)->name, "first");
    EXPECT_EQ(t.find(2), &t.records[1]);
    EXPECT_TRUE(log.contains(LogLevel::Error, "TaskSD: duplicate id 1 at row 2"));
}

TEST(DbTableIndex, ShrunkRecordsNeverGiveAStalePosition) {
    TaskSD t;
    t.records.resize(2);
    t.records[0].id = 1;
    t.records[1].id = 2;
    ASSERT_NE(t.find(2), nullptr);
    // The index still maps id 2 to position 1, but one record is left. find has to compare the
    // position with the current size and give null instead of reading past the end.
    t.records.pop_back();
    EXPECT_EQ(t.find(2), nullptr);
}

TEST(DbTableIndex, TipsAreReadByPositionNotId) {
    TipsSD t;
    t.records.resize(2);
    // The ids are picked to mislead: a lookup by id would give "second" for 0 and nothing for 1.
    t.records[0].id = 100;
    t.records[0].desc = "first";
    t.records[1].id = 0;
    t.records[1].desc = "second";
    EXPECT_EQ(t.get(0), "first");
    EXPECT_EQ(t.get(1), "second");
    // Position 2 is one past the end. It and a negative position both read as an empty text, so
    // callers need no range check.
    EXPECT_EQ(t.get(2), "");
    EXPECT_EQ(t.get(-1), "");
}

// One bad-row case: a file of rows for one table, the ids that load, and the error line it logs.
struct BadRowCase {
    // Becomes the last part of the gtest name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    // Holds one instance of LoadInto, which lets a single list of cases cover tables of different
    // types.
    std::function<std::vector<int>(const data_test::TableDir&, const std::string& text)> load;
    std::string text;
    // Ids expected after the load, in file order.
    std::vector<int> kept;
    // A piece of the expected line, not necessarily all of it; some cases leave out the table name
    // or the ending.
    const char* logged;
};

// A bad row is not a failed load: Load must still return true. The ids are copied out because the
// table is gone when this returns.
template <typename Table>
std::vector<int> LoadInto(const data_test::TableDir& dir, const std::string& text) {
    dir.Write(Table::kName, text);
    Table t;
    EXPECT_TRUE(t.Load(dir.path()));
    return Ids(t.records);
}

// Carries only the parameter type. Its cases are registered under Rows/DbTableLoad, so the plain
// tests named DbTableLoad further down form a suite of their own and do not clash with it.
class DbTableLoad : public testing::TestWithParam<BadRowCase> {};

TEST_P(DbTableLoad, BadRowIsLoggedAndSkipped) {
    const BadRowCase& c = GetParam();
    data_test::TableDir dir;
    LogCapture log;
    EXPECT_EQ(c.load(dir, c.text), c.kept);
    EXPECT_TRUE(log.contains(LogLevel::Error, c.logged)) << "expected: " << c.logged;
    // Exactly one skip per case, so a new case must hold one bad row and no more. The count also
    // catches a good row dropped along with it, or one fault logged twice.
    EXPECT_EQ(log.count("row skipped"), 1u);
}

// Most cases pair the bad row with a good one that lies close to the limit. 4294967296 is 2^32 and
// would turn into 0 if cut to 32 bits; 1.5 is refused for an integer while 2.0 is taken; an empty
// array is a valid integer array; constant 500 is dropped and 499 stays. In DuplicateLevel the ids
// all differ, so row 2 falls only because level 2 was already taken by id 100.
INSTANTIATE_TEST_SUITE_P(
    Rows, DbTableLoad,
    testing::Values(
        BadRowCase{"DuplicateId", LoadInto<TaskSD>, R"([{"id":1},{"id":2},{"id":1,"name":"again"},{"id":3}])",
                   {1, 2, 3}, "TaskSD: row 2 (id 1): duplicate id; row skipped"},
        BadRowCase{"NotAnObject", LoadInto<TaskSD>, R"([5,{"id":2}])", {2}, "TaskSD: row 0 is not an object"},
        BadRowCase{"NoId", LoadInto<TaskSD>, R"([{"name":"x"},{"id":2}])", {2}, "TaskSD: row 0 has no integer id"},
        BadRowCase{"TextId", LoadInto<TaskSD>, R"([{"id":"3"},{"id":2}])", {2}, "row 0 has no integer id"},
        BadRowCase{"IdBeyond32Bits", LoadInto<TaskSD>, R"([{"id":4294967296},{"id":2}])", {2},
                   "row 0 has no integer id"},
        BadRowCase{"TextForText", LoadInto<TaskSD>, R"([{"id":1,"name":5},{"id":2}])", {2},
                   "TaskSD: row 0 (id 1): field 'name' is not a text"},
        BadRowCase{"FractionForInt", LoadInto<TaskSD>, R"([{"id":1,"type":1.5},{"id":2,"type":2.0}])", {2},
                   "field 'type' is not a 32-bit integer"},
        BadRowCase{"TextInIntArray", LoadInto<TaskSD>, R"([{"id":1,"rt":[1,"2"]},{"id":2,"rt":[]}])", {2},
                   "field 'rt' is not an array of 32-bit integers"},
        BadRowCase{"NegativeUnsigned", LoadInto<tbox_h>, R"([{"id":1,"boxid":-1},{"id":2,"boxid":1}])", {2},
                   "tbox_h: row 0 (id 1): field 'boxid' is not an unsigned 32-bit integer"},
        BadRowCase{"NestedSlot", LoadInto<SkillsSD>, R"([{"id":1,"arg3":{"str":3}},{"id":2,"arg3":{"str":"1"}}])",
                   {2}, "SkillsSD: row 0 (id 1): field 'arg3.str' is not a text"},
        BadRowCase{"NestedNotObject", LoadInto<SkillsSD>, R"([{"id":1,"arg1":[]},{"id":2}])", {2},
                   "field 'arg1' is not an object"},
        BadRowCase{"ConstantAbove499", LoadInto<Ctt>, R"([{"id":20,"v":2},{"id":500,"v":1},{"id":499,"v":3}])",
                   {20, 499}, "Ctt: row 1 (id 500): constant id outside 0..499; row skipped"},
        BadRowCase{"NegativeConstant", LoadInto<Ctt>, R"([{"id":-1,"v":1},{"id":0,"v":3}])", {0},
                   "Ctt: row 0 (id -1): constant id outside 0..499"},
        BadRowCase{"DuplicateLevel", LoadInto<AccountLvl>,
                   R"([{"id":0,"lvl":1},{"id":100,"lvl":2},{"id":150,"lvl":2},{"id":250,"lvl":3}])", {0, 100, 250},
                   "AccountLvl: row 2 (id 150): duplicate level 2; row skipped"},
        BadRowCase{"EmptyBannedWord", LoadInto<SensitivewordSD>,
                   R"([{"id":1,"sensitiveWord":"bad"},{"id":2,"sensitiveWord":""},{"id":3,"sensitiveWord":"ok"}])", {1, 3},
                   "SensitivewordSD: row 1 (id 2): empty banned word"},
        BadRowCase{"RoundColumns", LoadInto<RoundSD>,
                   R"([{"id":1,"monsters":[1001,1002],"counts":[5],"hp":[10,20],"speed":[1,1]},
                       {"id":2,"monsters":[1001],"counts":[5],"hp":[10],"speed":[1]}])",
                   {2}, "RoundSD: row 0 (id 1): counts, hp and speed need one entry per monster kind"}),
    [](const testing::TestParamInfo<BadRowCase>& info) { return info.param.name; });

TEST(DbTableLoad, RowRejectedForItsIdDoesNotTakeItsLevel) {
    // The row that repeats an id is dropped before the level check, so its level stays free.
    data_test::TableDir dir;
    LogCapture log;
    // Row 1 repeats id 0 and carries level 2. Had it claimed that level before being dropped, row
    // 2 would be refused as well, leaving only id 0 and two skip lines.
    dir.Write("AccountLvl", R"([{"id":0,"lvl":1},{"id":0,"lvl":2},{"id":100,"lvl":2}])");
    AccountLvl t;
    ASSERT_TRUE(t.Load(dir.path()));
    EXPECT_EQ(Ids(t.records), (std::vector<int>{0, 100}));
    EXPECT_EQ(log.count("row skipped"), 1u);
}

TEST(DbTableLoad, FieldsReadAndMissingFieldsKeepDefaults) {
    data_test::TableDir dir;
    dir.Write("SkillsSD", R"([{"id":8,"type":22,"name":"陷阱","ashow":"1|2|3|4","atype":14,
                               "arg3":{"str":"1"},"arg8":{"go":"eff/trap","f":0.5}}])");
    SkillsSD t;
    ASSERT_TRUE(t.Load(dir.path()));
    // Asserted, not just expected, because the next line takes a reference to the first record.
    ASSERT_EQ(t.records.size(), 1u);
    const SkillsSD::Record& r = t.records[0];
    EXPECT_EQ(r.type, 22);
    EXPECT_EQ(r.name, "陷阱");
    EXPECT_EQ(r.atype, 14u);
    EXPECT_EQ(r.arg3.str, "1");
    EXPECT_EQ(r.arg8.go, "eff/trap");
    EXPECT_FLOAT_EQ(r.arg8.f, 0.5f);
    // arg1 and desc do not occur in the row, which is no error: they keep their empty defaults.
    EXPECT_EQ(r.arg1.go, "");
    EXPECT_EQ(r.desc, "");
    EXPECT_EQ(r.AshowParts(), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST(DbTableLoad, WrittenRowReadsBackTheSame) {
    TboxSD::Record r;
    r.id = 6;
    r.name = "超级宝箱";
    // 0.4 and 0.1 have no exact binary form, so the written text must carry enough digits to give
    // back the same floats.
    r.hccs = {1.0f, 0.4f, 0.1f};
    r.hcc = {3, 4};
    r.ddr = 0.5f;
    data_test::TableDir dir;
    dir.Write("TboxSD", "[" + dbdata::ToJson(r).dump() + "]");
    TboxSD t;
    ASSERT_TRUE(t.Load(dir.path()));
    ASSERT_EQ(t.records.size(), 1u);
    // Comparing the JSON of both records covers every field that ToJson writes without listing
    // them here.
    EXPECT_EQ(dbdata::ToJson(t.records[0]), dbdata::ToJson(r));
}

// A file the table cannot use: the load fails, names the file, and leaves the table empty.
struct BadFileCase {
    const char* name;
    const char* text;  // null: no file at all
    const char* logged;
};

class DbTableFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(DbTableFile, LoadFailsNamingTheFile) {
    const BadFileCase& c = GetParam();
    data_test::TableDir dir;
    // The Missing case has a null text, so nothing is written and the directory stays empty.
    if (c.text) dir.Write("EmojiSD", c.text);
    EmojiSD t;
    t.records.resize(2);  // an earlier load's rows do not survive a failed one
    LogCapture log;
    EXPECT_FALSE(t.Load(dir.path()));
    EXPECT_TRUE(t.records.empty());
    const std::string file = (dir.path() / "EmojiSD.json").string();
    // One failure gives one line. This is an assertion because the first line is read right after
    // it.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    // rfind with start 0 can match only at the beginning, so this checks that the line starts with
    // the table name.
    EXPECT_EQ(line.rfind("EmojiSD: ", 0), 0u) << line;
    EXPECT_NE(line.find("'" + file + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(c.logged), std::string::npos) << line;
}

// Three different failures: no file, an array cut off after a comma, and valid JSON whose top
// level is an object instead of an array.
INSTANTIATE_TEST_SUITE_P(Files, DbTableFile,
                         testing::Values(BadFileCase{"Missing", nullptr, "missing data file"},
                                         BadFileCase{"NotJson", "[{\"id\":1},", "is not valid JSON"},
                                         BadFileCase{"NotAnArray", "{\"id\":1}", "is not an array of rows"}),
                         [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST(DbTableLoad, PlainLoaderWorksWithoutAWorldOrATable) {
    data_test::TableDir dir;
    dir.Write("OrderSD", R"([{"id":4,"name":"VIP","rmb":2800},{"id":1,"rmb":3000}])");
    std::vector<OrderSD::Record> rows;
    // Fills a bare vector with no table object. Rows stay in file order, 4 before 1, and the null
    // inst below shows that the load registered no table.
    ASSERT_TRUE(dbdata::LoadRecords<OrderSD>(dir.path() / "OrderSD.json", rows));
    EXPECT_EQ(Ids(rows), (std::vector<int>{4, 1}));
    EXPECT_EQ(rows[0].rmb, 2800);
    EXPECT_EQ(OrderSD::inst, nullptr);
}

TEST(DbConfigBuild, AMissingFileIsNamedAndTheOtherTablesStillLoad) {
    data_test::TableDir dir;
    dir.Write("TipsSD", R"([{"id":1,"desc":"合成"}])");
    engine::World world;
    engine::GameObject* root = world.create("dbconfig");
    LogCapture log;
    // Only TipsSD has a file here. Build must go on past each missing one and still create its
    // table, since HeroSD::inst is used below although its file is absent.
    const std::vector<dbtable*> tables = dbconfig::Build(*root, dir.path());
    EXPECT_GE(tables.size(), dbconfig::TableNames().size());
    ASSERT_NE(TipsSD::inst, nullptr);
    // Read by position: the row has id 1 but is the first one.
    EXPECT_EQ(TipsSD::inst->get(0), "合成");
    EXPECT_FALSE(log.contains(LogLevel::Error, "TipsSD"));
    for (const char* name : {"HeroSD", "Ctt", "AccountLvl", "tbox_h"})
        EXPECT_TRUE(log.contains(LogLevel::Error, std::string(name) + ": missing data file '" +
                                                      (dir.path() / (std::string(name) + ".json")).string() + "'"))
            << name;
    // Tables without rows still answer.
    EXPECT_EQ(AccountLvl::GetRecordByExp(100)->lvl, 1);
    EXPECT_EQ(HeroSD::inst->find(1), nullptr);
}

}  // namespace
