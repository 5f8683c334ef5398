#include "core/data/dbconfig.h"

#include <utility>

#include "core/data/AccountLvl.h"
#include "core/data/AtypesSD.h"
#include "core/data/CritsGlobalSD.h"
#include "core/data/Ctt.h"
#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/data/HeroUpSD.h"
#include "core/data/MonsterSD.h"
#include "core/data/RoundSD.h"
#include "core/data/SensitivewordSD.h"
#include "core/data/SkillsSD.h"
#include "core/data/SmallTables.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace dbconfig {
namespace {

struct Maker {
    std::string name;
    TableMaker make;
};

template <typename T>
Maker own() {
    return {T::kName, [](engine::GameObject& root) -> dbtable* { return root.add_component<T>(); }};
}

// The tables of this folder. Skills come before heroes, but the creation hooks run only once every table
// is loaded anyway.
const std::vector<Maker>& OwnTables() {
    static const std::vector<Maker> tables = {
        own<Ctt>(),           own<AccountLvl>(),      own<SkillsSD>(),        own<HeroSD>(),
        own<MonsterSD>(),     own<HeroUpSD>(),        own<CritsGlobalSD>(),   own<EmojiSD>(),
        own<TipsSD>(),        own<RandomHeroSD>(),    own<RobotnameSD>(),     own<AtypesSD>(),
        own<RoundSD>(),       own<SensitivewordSD>(), own<TboxSD>(),          own<tbox_h>(),
        own<TaskSD>(),        own<AchievementSD>(),   own<AdtaskSD>(),        own<AnnouncementSD>(),
        own<CumulativePaySD>(), own<DaysignSD>(),     own<NovicetaskSD>(),    own<OrderSD>(),
        own<PayactiveSD>(),   own<PvplvlRewardsSD>(), own<ShopCoinSD>(),      own<ShopDiamondSD>(),
        own<ShopRestrictSD>(), own<TurntableSD>(),
    };
    return tables;
}

std::vector<Maker>& ExtraTables() {
    static std::vector<Maker> tables;
    return tables;
}

}  // namespace

std::filesystem::path DefaultDir() { return engine::Resources::default_root() / "data"; }

void AddTable(std::string name, TableMaker make) {
    for (Maker& m : ExtraTables()) {
        if (m.name == name) {
            m.make = std::move(make);
            return;
        }
    }
    ExtraTables().push_back({std::move(name), std::move(make)});
}

std::vector<dbtable*> Build(engine::GameObject& root, const std::filesystem::path& dir) {
    std::vector<dbtable*> tables;
    const std::vector<Maker>& extra = ExtraTables();
    for (const std::vector<Maker>* list : {&OwnTables(), &extra})
        for (const Maker& m : *list)
            if (m.make)
                if (dbtable* t = m.make(root)) tables.push_back(t);
    size_t failed = 0;
    for (dbtable* t : tables)
        if (!t->Load(dir)) ++failed;
    for (dbtable* t : tables) t->Created();
    engine::Log::info("dbconfig: ", tables.size(), " tables loaded from '", dir.string(), "'",
                      failed ? ", " + std::to_string(failed) + " missing or unreadable" : std::string());
    return tables;
}

void Register(engine::Resources& resources) {
    resources.register_template(kTemplate, [&resources](engine::GameObject& root) {
        Build(root, resources.root() / "data");
    });
}

std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    for (const Maker& m : OwnTables()) names.push_back(m.name);
    return names;
}

}  // namespace dbconfig
