#include "match/Combatlog.h"

#include <charconv>

#include "core/app/UILogin.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

std::string key(uint64_t pid, std::string_view field, size_t n) { return std::to_string(pid) + std::string(field) + std::to_string(n); }
std::string key(uint64_t pid, std::string_view field, size_t n, size_t i) { return key(pid, field, n) + std::to_string(i); }

constexpr std::array<std::string_view, 3> kHeroFields = {"_sid", "_lvl", "_cards"};

}  // namespace

std::vector<std::string> Combatlog::Keys(uint64_t pid, size_t n) {
    std::vector<std::string> keys = {key(pid, "mName", n), key(pid, "eName", n), key(pid, "mExp", n),
                                     key(pid, "eExp", n), key(pid, "mAddExp", n)};
    for (std::string_view side : {"mHero", "eHero"})
        for (std::string_view field : kHeroFields)
            for (size_t i = 0; i < 5; ++i) keys.push_back(key(pid, std::string(side) + std::string(field), n, i));
    keys.push_back(key(pid, "result", n));
    keys.push_back(key(pid, "Rounds", n));
    keys.push_back(key(pid, "ReviewName", n));
    return keys;
}

std::vector<Combatlog::Information> Combatlog::Load(const engine::Prefs& prefs, uint64_t pid) {
    std::vector<Information> out;
    for (size_t n = 0; prefs.has(key(pid, "mName", n)); ++n) {
        Information r;
        r.name = {prefs.get_string(key(pid, "mName", n)), prefs.get_string(key(pid, "eName", n))};
        r.Pvp_exp = {prefs.get_int(key(pid, "mExp", n)), prefs.get_int(key(pid, "eExp", n))};
        r.Pvp_add = prefs.get_int(key(pid, "mAddExp", n));
        for (size_t s = 0; s < 2; ++s) {
            const std::string side = s == 0 ? "mHero" : "eHero";
            for (size_t i = 0; i < 5; ++i) {
                Protocal::hero_pd& h = r.Slot[s].heros[i];
                h.sid = static_cast<uint32_t>(prefs.get_int(key(pid, side + "_sid", n, i)));
                h.lvl = static_cast<uint32_t>(prefs.get_int(key(pid, side + "_lvl", n, i)));
                h.cards = static_cast<uint32_t>(prefs.get_int(key(pid, side + "_cards", n, i)));
            }
        }
        r.result = prefs.get_int(key(pid, "result", n));
        r.Rounds = prefs.get_int(key(pid, "Rounds", n));
        r.ReviewName = prefs.get_string(key(pid, "ReviewName", n));
        out.push_back(std::move(r));
    }
    return out;
}

void Combatlog::Store(engine::Prefs& prefs, uint64_t pid, size_t n, const Information& r) {
    prefs.set_string(key(pid, "mName", n), r.name[0]);
    prefs.set_string(key(pid, "eName", n), r.name[1]);
    prefs.set_int(key(pid, "mExp", n), r.Pvp_exp[0]);
    prefs.set_int(key(pid, "eExp", n), r.Pvp_exp[1]);
    prefs.set_int(key(pid, "mAddExp", n), r.Pvp_add);
    for (size_t s = 0; s < 2; ++s) {
        const std::string side = s == 0 ? "mHero" : "eHero";
        for (size_t i = 0; i < 5; ++i) {
            const Protocal::hero_pd& h = r.Slot[s].heros[i];
            prefs.set_int(key(pid, side + "_sid", n, i), static_cast<int>(h.sid));
            prefs.set_int(key(pid, side + "_lvl", n, i), static_cast<int>(h.lvl));
            prefs.set_int(key(pid, side + "_cards", n, i), static_cast<int>(h.cards));
        }
    }
    prefs.set_int(key(pid, "result", n), r.result);
    prefs.set_int(key(pid, "Rounds", n), r.Rounds);
    prefs.set_string(key(pid, "ReviewName", n), r.ReviewName);
}

void Combatlog::ReadPlayerPrefs() {
    mAllInformations = Load(world().prefs(), UILogin::loginRes.pid);
    engine::Log::info("Combatlog: ", mAllInformations.size(), " battles of ", UILogin::loginRes.pid);
}

void Combatlog::DeleteAll(std::string_view tpid) {
    if (engine::World* w = engine::World::current()) DeleteAll(w->prefs(), tpid);
}

void Combatlog::DeleteAll(engine::Prefs& prefs, std::string_view tpid) {
    uint64_t pid = 0;
    const auto [end, ec] = std::from_chars(tpid.data(), tpid.data() + tpid.size(), pid);
    if (tpid.empty() || ec != std::errc() || end != tpid.data() + tpid.size()) {
        engine::Log::error("Combatlog: no player id in '", tpid, "', no history deleted");
        return;
    }
    size_t n = 0;
    for (; prefs.has(key(pid, "mName", n)); ++n)
        for (const std::string& k : Keys(pid, n)) prefs.delete_key(k);
    engine::Log::info("Combatlog: deleted ", n, " battles of ", pid);
}

Combatlog::Information Combatlog::Record(const Protocal::battle_result_nt& res, const std::string& reviewName) {
    auto clamp = [](uint64_t v) { return static_cast<int>(std::min<uint64_t>(v, INT32_MAX)); };
    const Protocal::fight_result_save_datas& sd = res.sd;
    Information r;
    r.name = {sd.nick, sd.o_nick};
    r.Pvp_exp = {clamp(sd.cur_exp), clamp(sd.o_exp)};
    for (size_t i = 0; i < r.Slot[0].heros.size() && i < sd.heros.size(); ++i)
        r.Slot[0].heros[i] = {sd.heros[i].sid, sd.heros[i].lvl, 0};
    for (size_t i = 0; i < r.Slot[1].heros.size() && i < sd.o_heros.size(); ++i)
        r.Slot[1].heros[i] = {sd.o_heros[i].sid, sd.o_heros[i].lvl, 0};
    r.Rounds = clamp(sd.rounds);
    r.ReviewName = reviewName;
    if (sd.type != 0) {
        r.result = 0;
        r.Pvp_add = clamp(sd.pve_points_add);
    } else if (res.fail == 1) {
        r.result = 2;
        r.Pvp_add = clamp(res.fail_exp);
    } else {
        r.result = 1;
        r.Pvp_add = clamp(uint64_t(res.reward_exp_base) + res.reward_exp_keep + res.reward_exp_ad);
    }
    return r;
}

void Combatlog::SetData(const Protocal::battle_result_nt& res, const std::string& reviewName) {
    mAllInformations.insert(mAllInformations.begin(), Record(res, reviewName));
    engine::Prefs& prefs = world().prefs();
    const uint64_t pid = UILogin::loginRes.pid;
    for (size_t n = 0; n < mAllInformations.size(); ++n) Store(prefs, pid, n, mAllInformations[n]);
    prefs.save();
}
