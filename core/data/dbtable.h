// Static data tables: the base of every table component, the id lookup, and the JSON row loader.
//
// Each table is one JSON file, "<TableName>.json", holding an array of row objects in authored order.
// Every row has an integer "id"; the other keys are the record's fields (a missing key keeps the field's
// default). Loading validates the rows: a row that is not an object, has no integer id, has a field of
// the wrong type, repeats an id or fails the table's own check is logged (table and row) and skipped.
//
// Records are visited field by field: a record type lists its fields once in `visit`, which serves the
// reader, the writer and the key list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/object.h"

// A reference to a stored object template (an effect, a projectile, a model): its path, or empty for none.
using TemplateRef = std::string;

namespace dbdata {

using json = nlohmann::json;

// Reads one row object into a record's fields; the first type error is kept and the rest ignored.
class RowReader {
public:
    explicit RowReader(const json& row, std::string prefix = {}) : row_(row), prefix_(std::move(prefix)) {}

    void operator()(const char* key, int32_t& v);
    void operator()(const char* key, uint32_t& v);
    void operator()(const char* key, float& v);
    void operator()(const char* key, std::string& v);
    void operator()(const char* key, std::vector<int32_t>& v);
    void operator()(const char* key, std::vector<uint32_t>& v);
    void operator()(const char* key, std::vector<float>& v);
    void operator()(const char* key, std::vector<std::string>& v);
    // A nested record (an object of its own fields).
    template <typename R>
        requires requires(R r, RowReader& rr) { r.visit(rr); }
    void operator()(const char* key, R& v) {
        const json* value = get(key);
        if (!value) return;
        if (!value->is_object()) return fail(key, "an object");
        RowReader inner(*value, prefix_ + key + ".");
        v.visit(inner);
        if (!inner.ok() && ok()) error_ = inner.error();
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    // The value of key, or null when the row lacks it or an error was already found.
    const json* get(const char* key) const;
    void fail(const char* key, const char* expected);

    const json& row_;
    std::string prefix_;  // the keys of the enclosing records, "arg3." for one
    std::string error_;
};

// Writes a record's fields into a row object.
class RowWriter {
public:
    explicit RowWriter(json& row) : row_(row) {}
    template <typename T>
    void operator()(const char* key, const T& v) {
        if constexpr (requires(T r, RowWriter& w) { r.visit(w); }) {
            json inner = json::object();
            RowWriter w(inner);
            T copy = v;
            copy.visit(w);
            row_[key] = std::move(inner);
        } else {
            row_[key] = v;
        }
    }

private:
    json& row_;
};

// Collects the field names of a record (nested records as "key").
struct FieldNames {
    std::vector<std::string> names;
    template <typename T>
    void operator()(const char* key, const T&) { names.emplace_back(key); }
};

// The whole file as JSON, or nothing (logged with the table's name and the file).
std::optional<json> ReadJsonFile(const std::filesystem::path& file, std::string_view table);
// The integer id of a row object, or nothing.
std::optional<int32_t> RowId(const json& row);

template <typename R>
json ToJson(const R& record) {
    json row = json::object();
    row["id"] = record.id;
    RowWriter w(row);
    R copy = record;
    copy.visit(w);
    return row;
}

template <typename R>
std::vector<std::string> Fields() {
    FieldNames names;
    R r;
    r.visit(names);
    return names.names;
}

// The table's own row check, when it has one: `Table::RowCheck` with `std::string operator()(const Record&)`,
// giving the reason to skip the row or an empty text. It sees only rows that passed the generic checks and
// may keep state (it is called once per row, in file order, and the row is kept when it returns empty).
template <typename Table>
concept HasRowCheck = requires { typename Table::RowCheck; };

struct NoRowCheck {};
template <typename Table>
struct RowCheckOf {
    using type = NoRowCheck;
};
template <HasRowCheck Table>
struct RowCheckOf<Table> {
    using type = typename Table::RowCheck;
};

// Loads the rows of `file` for `Table` (which gives `Record` and `kName`) into out, in file order.
// Returns false, logged, when the file is missing, is not JSON or is not an array; bad rows are logged
// and skipped and do not make the load fail. Usable without a World.
template <typename Table>
bool LoadRecords(const std::filesystem::path& file, std::vector<typename Table::Record>& out) {
    using Record = typename Table::Record;
    out.clear();
    const std::optional<json> doc = ReadJsonFile(file, Table::kName);
    if (!doc) return false;
    if (!doc->is_array()) {
        engine::Log::error(Table::kName, ": '", file.string(), "' is not an array of rows");
        return false;
    }
    std::unordered_set<int32_t> ids;
    [[maybe_unused]] typename RowCheckOf<Table>::type check{};
    for (size_t i = 0; i < doc->size(); ++i) {
        const json& row = (*doc)[i];
        auto skip = [&](const auto&... why) { engine::Log::error(Table::kName, ": row ", i, " ", why..., "; row skipped"); };
        if (!row.is_object()) {
            skip("is not an object");
            continue;
        }
        const std::optional<int32_t> id = RowId(row);
        if (!id) {
            skip("has no integer id");
            continue;
        }
        Record r;
        r.id = *id;
        RowReader reader(row);
        r.visit(reader);
        if (!reader.ok()) {
            skip("(id ", *id, "): ", reader.error());
            continue;
        }
        if (ids.count(*id)) {
            skip("(id ", *id, "): duplicate id");
            continue;
        }
        if constexpr (HasRowCheck<Table>) {
            const std::string why = check(static_cast<const Record&>(r));
            if (!why.empty()) {
                skip("(id ", *id, "): ", why);
                continue;
            }
        }
        ids.insert(*id);
        out.push_back(std::move(r));
    }
    return true;
}

}  // namespace dbdata

// Base of every static data table: a component of the "dbconfig" object.
class dbtable : public engine::Component {
public:
    // Base of every record: its key, unique within a table.
    struct record {
        int32_t id = 0;
    };

    ~dbtable() override = default;

    // The table's name, which is also its file name without ".json".
    virtual const char* TableName() const = 0;
    // Replaces the records with the rows of dir/<TableName>.json; false (logged) when the file is missing
    // or unreadable, and then the table is left empty.
    virtual bool Load(const std::filesystem::path& dir) = 0;
    // The creation hook: runs once every table of the set is loaded, so every table's inst is there.
    virtual void Created() {}
    // Number of records.
    virtual size_t Count() const = 0;

    // Whether the id index has been built (it is built by the first lookup and never rebuilt).
    bool IndexBuilt() const { return fastFind.has_value(); }

    // The record of type T with that id in records, or null. Builds the index of records on first use.
    template <typename T>
    const T* find(const std::vector<T>& records, int id) const {
        if (!fastFind) BuildIndex(records);
        const auto it = fastFind->find(id);
        if (it == fastFind->end() || it->second >= records.size()) return nullptr;
        const T& r = records[it->second];
        return r.id == id ? &r : nullptr;
    }

protected:
    dbtable() = default;

    // The id index: id -> position in records; absent until the first lookup.
    mutable std::optional<std::unordered_map<int32_t, size_t>> fastFind;

private:
    template <typename T>
    void BuildIndex(const std::vector<T>& records) const {
        fastFind.emplace();
        fastFind->reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            // Loading drops repeated ids; records set in code may still repeat one: the first stays.
            if (!fastFind->emplace(records[i].id, i).second)
                engine::Log::error(TableName(), ": duplicate id ", records[i].id, " at row ", i, " left out of the index");
        }
    }
};

// The common part of a table: records, the live instance, find and loading. Derived is the table class,
// R its record type (which derives from dbtable::record and lists its fields in `visit`).
template <typename Derived, typename R>
class SDTable : public dbtable {
public:
    using Record = R;

    // The live table: the last one constructed that still exists (kept by TD_SDTABLE).
    inline static Derived* inst = nullptr;

    std::vector<Record> records;

    const Record* find(int id) const { return dbtable::find(records, id); }

    const char* TableName() const override { return Derived::kName; }
    size_t Count() const override { return records.size(); }

    bool Load(const std::filesystem::path& dir) override {
        fastFind.reset();
        const bool ok = dbdata::LoadRecords<Derived>(dir / (std::string(Derived::kName) + ".json"), records);
        if (!ok) records.clear();
        return ok;
    }

protected:
    SDTable() = default;
};

// The body every table class starts with: its name (the file name without ".json"), and the constructor and
// destructor that keep `inst` on the live table.
#define TD_SDTABLE(Name)                           \
public:                                            \
    static constexpr const char* kName = #Name;    \
    Name() { inst = this; }                        \
    ~Name() override {                             \
        if (inst == this) inst = nullptr;          \
    }                                              \
    Name(const Name&) = delete;                    \
    Name& operator=(const Name&) = delete;
