#include <algorithm>
#include <limits>

#include "core/data/AtypesSD.h"
#include "core/data/CritsGlobalSD.h"
#include "core/data/HeroSD.h"
#include "core/data/HeroUpSD.h"
#include "core/data/MonsterSD.h"
#include "core/data/RoundSD.h"
#include "core/data/SensitivewordSD.h"
#include "core/data/SkillsSD.h"
#include "core/data/SmallTables.h"
#include "core/data/TimeDestory.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

// SkillsSD

std::vector<std::string> SkillsSD::SplitBar(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

std::vector<std::string> SkillsSD_Record::AshowParts() const { return SkillsSD::SplitBar(ashow); }

// HeroSD

void HeroSD::ResolveSkills(HeroSD_Record& hero) {
    hero.pskills.assign(hero.skills.size(), nullptr);
    if (!SkillsSD::inst) return;
    for (size_t j = 0; j < hero.skills.size(); ++j) hero.pskills[j] = SkillsSD::inst->find(hero.skills[j]);
}

void HeroSD::Created() {
    for (Record& hero : records) ResolveSkills(hero);
}

// MonsterSD

bool MonsterSD::IsBoss(int sid, int side) {
    if ((sid >= 3001 && sid <= 3005) || (sid >= 3101 && sid <= 3104)) return true;
    return sid == 3105 && side == 0;
}

// HeroUpSD

bool HeroUpSD::GetLevelUpConsume(uint32_t quality, uint32_t lvl, uint32_t& cards, uint32_t& coins) const {
    cards = 0;
    coins = 0;
    const Record* row = nullptr;
    if (quality <= static_cast<uint32_t>(std::numeric_limits<int>::max()))
        row = dbtable::find(records, static_cast<int>(quality));
    if (!row && !records.empty()) row = &records.back();
    if (!row || row->card.empty() || row->coin.empty()) return false;
    const size_t i = std::min<size_t>(lvl, row->card.size() - 1);
    const size_t j = std::min(i, row->coin.size() - 1);
    cards = static_cast<uint32_t>(std::max(row->card[i], 0));
    coins = static_cast<uint32_t>(std::max(row->coin[j], 0));
    return true;
}

// CritsGlobalSD

float CritsGlobalSD::Add(int level) {
    if (!inst || inst->records.empty()) return 0;
    const int last = static_cast<int>(inst->records.size());
    return inst->records[static_cast<size_t>(std::clamp(level, 1, last) - 1)].add;
}

// TipsSD

std::string TipsSD::get(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= records.size()) return {};
    return records[static_cast<size_t>(n)].desc;
}

// SensitivewordSD

std::string SensitivewordSD::Replace(std::string_view t) const {
    std::string out(t);
    for (const Record& r : records) {
        const std::string& word = r.sensitiveWord;
        if (word.empty()) continue;
        std::string next;
        size_t start = 0;
        for (size_t hit = out.find(word); hit != std::string::npos; hit = out.find(word, start)) {
            next.append(out, start, hit - start);
            next.push_back('*');
            start = hit + word.size();
        }
        if (start == 0) continue;
        next.append(out, start, std::string::npos);
        out = std::move(next);
    }
    return out;
}

// AtypesSD

void AtypesSD::Created() {
    recordsArray.assign(records.size() + 10, nullptr);
    for (const Record& r : records) {
        if (r.id < 0 || static_cast<size_t>(r.id) >= recordsArray.size()) {
            engine::Log::error(kName, ": attack type ", r.id, " is outside 0..", recordsArray.size() - 1,
                               "; left out");
            continue;
        }
        recordsArray[static_cast<size_t>(r.id)] = &r;
    }
}

const AtypesSD::Record* AtypesSD::find(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= recordsArray.size()) return nullptr;
    return recordsArray[static_cast<size_t>(id)];
}

TemplateRef AtypesSD::SelectEff(int at, int asize) {
    const Record* r = inst ? inst->find(at) : nullptr;
    if (!r) return {};
    return asize == 2 ? r->eff2 : asize == 1 ? r->eff1 : r->eff0;
}

float AtypesSD::LifeTime(int at) {
    const Record* r = inst ? inst->find(at) : nullptr;
    return r ? r->life : 0;
}

void AtypesSD::PlayEff(int at, int asize, engine::Vec3 pos) { PlayEff(SelectEff(at, asize), pos, LifeTime(at)); }

void AtypesSD::PlayEff(const TemplateRef& effect, engine::Vec3 pos, float life) {
    engine::World* world = engine::World::current();
    if (effect.empty() || !world) return;
    engine::GameObject* obj = world->service<engine::Resources>().instantiate(effect);
    if (!obj) return;
    obj->set_position(pos);
    obj->set_rotation({});
    TimeDestory::DelayDestroy(obj, life, false);
}

// RoundSD

std::string RoundSD::RowCheck::operator()(const Record& r) const {
    const size_t n = r.monsters.size();
    if (r.counts.size() != n || r.hp.size() != n || r.speed.size() != n)
        return "counts, hp and speed need one entry per monster kind";
    return "";
}

std::vector<const RoundSD::Record*> RoundSD::RoundsOf(int mode) const {
    std::vector<const Record*> out;
    for (const Record& r : records)
        if (r.mode == mode) out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), [](const Record* a, const Record* b) { return a->round < b->round; });
    return out;
}
