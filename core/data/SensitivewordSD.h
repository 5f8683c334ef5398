// Banned words for names and chat lines.
#pragma once

#include <string>
#include <string_view>

#include "core/data/dbtable.h"

struct SensitivewordSD_Record : dbtable::record {
    std::string sensitiveWord;

    template <typename V>
    void visit(V& v) {
        v("sensitiveWord", sensitiveWord);
    }
};

class SensitivewordSD : public SDTable<SensitivewordSD, SensitivewordSD_Record> {
    TD_SDTABLE(SensitivewordSD)

    // An empty word cannot be searched for: such rows are refused at load.
    struct RowCheck {
        std::string operator()(const Record& r) const { return r.sensitiveWord.empty() ? "empty banned word" : ""; }
    };

    // t with every occurrence of every banned word replaced by one "*", word by word in table order, each
    // step on the result of the previous one (ordinal, case-sensitive). Empty words are passed over.
    std::string Replace(std::string_view t) const;
};
