/*
 * Translates a text in two ways: through an index of whole source texts and, when that misses, by
 * replacing the known source texts found inside it, row after row. The index holds positions in
 * records, not pointers or copies of rows, so it has to be rebuilt whenever the rows change; Load
 * and Created both do so.
 */
#include "core/text/LocalLanguageSD.h"

#include "core/data/dbconfig.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/object.h"

namespace {

// Every occurrence of from in text replaced by to, left to right, without looking into what was put in.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // from must not be empty: find would then hit at start each time without moving on, and the
    // loop would not end.
    size_t hit = text.find(from);
    if (hit == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (; hit != std::string::npos; hit = text.find(from, start)) {
        out.append(text, start, hit - start);
        out.append(to);
        start = hit + from.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// The table is built with the others on "dbconfig".
const bool kRegistered = [] {
    dbconfig::AddTable(LocalLanguageSD::kName,
                       [](engine::GameObject& root) -> dbtable* { return root.add_component<LocalLanguageSD>(); });
    return true;
}();

}  // namespace

std::string LocalLanguageSD::RowCheck::operator()(const Record& r) {
    if (r.chinese.empty()) return "empty chinese text";
    if (!seen.insert(r.chinese).second) return "duplicate chinese text '" + r.chinese + "'";
    return {};
}

bool LocalLanguageSD::Load(const std::filesystem::path& dir) {
    const bool ok = SDTable::Load(dir);
    // Done after a failed load as well, so that the positions match whatever rows records then
    // holds.
    IndexNames();
    return ok;
}

void LocalLanguageSD::IndexNames() {
    (void)kRegistered;
    findName.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.chinese.empty()) {
            engine::Log::error(kName, ": row ", i, " (id ", r.id, "): empty chinese text left out");
            continue;
        }
        if (!findName.emplace(r.chinese, i).second)
            engine::Log::error(kName, ": row ", i, " (id ", r.id, "): duplicate chinese text '", r.chinese,
                               "' left out");
    }
}

const LocalLanguageSD::Record* LocalLanguageSD::FindName(std::string_view chinese) const {
    const auto it = findName.find(chinese);
    if (it == findName.end() || it->second >= records.size()) return nullptr;
    return &records[it->second];
}

const std::string* LocalLanguageSD::Column(const Record& r, int type) {
    switch (type) {
        case kChinese: return &r.chinese;
        case kEnglish: return &r.english;
        case kTraditional: return &r.tw;
        case kJapanese: return &r.japanese;
        case kKorean: return &r.korean;
        default: return nullptr;
    }
}

std::string LocalLanguageSD::Replace(std::string_view sth, int type) const {
    if (const Record* exact = FindName(sth)) {
        const std::string* column = Column(*exact, type);
        // Returns ahead of the ASCII filter below, so an exact English column keeps characters
        // such as a curly quote.
        return column ? *column : std::string(sth);
    }
    std::string text(sth);
    // Type 0 would replace every text by itself.
    if (type > kChinese && type < kTypeCount) {
        // Row order matters, since each row works on the output of those before it. With AB to x
        // ahead of A to y, ABA becomes xA and then xy; with the rows swapped it becomes yBy and AB
        // is no longer found.
        for (const Record& r : records) {
            if (r.chinese.empty()) continue;
            replace_all(text, r.chinese, *Column(r, type));
        }
    }
    if (LocalLanguage::mLocalLanguageType == kEnglish) {
        std::string ascii;
        ascii.reserve(text.size());
        // In UTF-8 the bytes of a non-ASCII character are all 0x80 or above, so whole characters
        // go; the cast matters where char is signed.
        for (char c : text)
            if (static_cast<unsigned char>(c) < 0x80) ascii.push_back(c);
        text = std::move(ascii);
    }
    return text;
}
