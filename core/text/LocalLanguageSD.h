// The translation table: one row per shown text, keyed by its Simplified Chinese source text.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/data/dbtable.h"

struct LocalLanguageSD_Record : dbtable::record {
    std::string chinese;  // the source text, and the key
    std::string english;
    std::string tw;  // Traditional Chinese
    std::string japanese;
    std::string korean;

    template <typename V>
    void visit(V& v) {
        v("chinese", chinese);
        v("english", english);
        v("tw", tw);
        v("japanese", japanese);
        v("korean", korean);
    }
};

class LocalLanguageSD : public SDTable<LocalLanguageSD, LocalLanguageSD_Record> {
    TD_SDTABLE(LocalLanguageSD)

    // Language types: the column of a record.
    static constexpr int kChinese = 0;
    static constexpr int kEnglish = 1;
    static constexpr int kTraditional = 2;
    static constexpr int kJapanese = 3;
    static constexpr int kKorean = 4;
    static constexpr int kTypeCount = 5;

    // An empty Chinese text cannot be searched for and a repeated one cannot be a key: both rows are
    // refused at load.
    struct RowCheck {
        std::unordered_set<std::string> seen;
        std::string operator()(const Record& r);
    };

    // Chinese text -> position in records.
    std::map<std::string, size_t, std::less<>> findName;

    bool Load(const std::filesystem::path& dir) override;
    void Created() override { IndexNames(); }
    // Rebuilds findName from records (records set in code: an empty or repeated text is logged and left
    // out, the first of a repeated text stays).
    void IndexNames();

    const Record* FindName(std::string_view chinese) const;
    // The column of type, or null for a type outside 0..4.
    static const std::string* Column(const Record& r, int type);

    // The translation of sth into language type:
    //  1. a record whose Chinese text is exactly sth gives its column as stored (sth itself for a type
    //     outside 0..4);
    //  2. otherwise, for a type in 0..4, every record in table order replaces each occurrence of its Chinese
    //     text in the text so far by its column;
    //  3. then, while the current language is English, every non-ASCII character is dropped.
    std::string Replace(std::string_view sth, int type) const;
};
