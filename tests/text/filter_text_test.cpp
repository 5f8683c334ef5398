// The word filter: stripped characters, masking, names refused, case and the live table.
#include <gtest/gtest.h>

#include "core/data/SensitivewordSD.h"
#include "core/text/FilterText.h"
#include "engine/world.h"

namespace {

// Runs FilterText against a small table of banned words held by a SensitivewordSD component.
// Matching works on the text without its stripped characters, and each banned word found becomes
// one star; when none is found, the text comes back as typed. FilterText is not handed the table
// but finds it through shared state, which is why the test without a table stands outside the
// fixture.
class WordFilter : public ::testing::Test {
protected:
    void SetUp() override {
        table = world.create("dbconfig")->add_component<SensitivewordSD>();
        // The order matters, as words are masked in table order: bc turns abcd into a*d, and the
        // later entry abcd no longer matches.
        for (const char* w : {"坏蛋", "bad", "fool", "bc", "abcd"}) {
            SensitivewordSD::Record r;
            r.id = static_cast<int>(table->records.size()) + 1;
            r.sensitiveWord = w;
            table->records.push_back(r);
        }
    }

    // A star in the result is the only sign of refusal, so a name typed with its own star is
    // refused although no word matched.
    static bool name_refused(std::string_view name) { return FilterText(name).find('*') != std::string::npos; }

    engine::World world;
    SensitivewordSD* table = nullptr;
};

TEST_F(WordFilter, Cases) {
    struct Case {
        const char* name;
        std::string text;
        std::string sent;
        bool name_refused;
    };
    const Case cases[] = {
        {"no banned word: exactly as typed", "hello, good world! (ok) ~", "hello, good world! (ok) ~", false},
        {"chinese without banned words", "你好！朋友 们", "你好！朋友 们", false},
        {"banned word", "you bad", "you*", true},
        {"spaces between the letters", "b a d", "*", true},
        {"! and full-width ！ between the letters", "坏！蛋 b!a!d", "**", true},
        {"every stripped character", "f!o@o#l$ %^&*()~", "*", true},
        {"two occurrences", "bad and bad", "*and*", true},
        {"a mask splits a later word", "abcd", "a*d", true},
        {"star but no banned word", "a*b", "a*b", true},
        {"upper case passes", "BAD Fool", "BAD Fool", false},
        {"empty stays empty", "", "", false},
        {"only stripped characters", "!! ** ", "!! ** ", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterText(c.text), c.sent) << c.name;
        EXPECT_EQ(name_refused(c.text), c.name_refused) << c.name;
    }
}

TEST_F(WordFilter, FullWidthExclamationInsideOtherCharactersIsLeftAlone) {
    // U+FF01 is EF BC 81; U+FF10 (full-width zero) shares its first two bytes and stays.
    EXPECT_EQ(StripFilterChars("\xEF\xBC\x90\xEF\xBC\x81x"), "\xEF\xBC\x90x");
}

TEST(WordFilterWithoutTable, NothingIsBanned) {
    // Stops the test if a table is still registered, since the filter would then mask the text
    // below.
    ASSERT_EQ(SensitivewordSD::inst, nullptr);
    EXPECT_EQ(FilterText("b a d"), "b a d");
    EXPECT_EQ(FilterText("a*b"), "a*b");
}

}  // namespace
