// The "dbconfig" object: one component per static data table, loaded from assets/data/.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data/dbtable.h"

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

namespace dbconfig {

inline constexpr const char* kTemplate = "dbconfig";

// The data folder of the source tree (assets/data).
std::filesystem::path DefaultDir();

// Adds a table that lives in another folder (the localisation table, for one) to every later build.
// make adds the table component to the object and returns it. Adding a name again replaces its maker.
using TableMaker = std::function<dbtable*(engine::GameObject& root)>;
void AddTable(std::string name, TableMaker make);

// Adds every table to root (each constructor sets its inst), loads each from dir/<name>.json, then runs
// every creation hook, in table order. Returns the tables, in that order. A table whose file is missing
// or unreadable is logged and stays empty; the others load as usual.
std::vector<dbtable*> Build(engine::GameObject& root, const std::filesystem::path& dir);

// Registers the template "dbconfig" with the resources: its object carries every table, loaded from the
// resources' root + "/data" at the time of instantiation.
void Register(engine::Resources& resources);

// The names of the tables this folder builds, in build order.
std::vector<std::string> TableNames();

}  // namespace dbconfig
