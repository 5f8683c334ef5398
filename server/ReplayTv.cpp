/*
 * Keeps a bounded list of finished battles, oldest first, and answers page requests from it by
 * arena level. add() turns a battle result into an entry and rewrites the file, load() restores
 * the list, and page() picks rows from the newest back. An entry says nothing about whether its
 * replay is held; that is asked of the replay service each time a page is built.
 */
#include "server/ReplayTv.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"
#include "engine/log.h"

namespace server {

using engine::Log;
using nlohmann::json;

namespace {

// Each hero is stored as a two-element array [sid, lvl], which player_of() reads back by position.
json player_json(const on_plant_tv_req::player& p) {
    json heros = json::array();
    for (const auto& h : p.heros) heros.push_back({h.sid, h.lvl});
    return {{"exp", p.exp}, {"nick", p.nick}, {"heros", heros}};
}

// A missing key or a wrong type throws, and load() catches it. Heroes beyond the fixed slots are
// ignored, and slots without a stored hero keep their defaults.
on_plant_tv_req::player player_of(const json& j) {
    on_plant_tv_req::player p;
    p.exp = j.at("exp").get<uint32_t>();
    p.nick = j.at("nick").get<std::string>();
    const json& heros = j.at("heros");
    for (size_t i = 0; i < p.heros.size() && i < heros.size(); ++i)
        p.heros[i] = {heros[i].at(0).get<uint32_t>(), heros[i].at(1).get<uint32_t>()};
    return p;
}

template <typename Heros>
void copy_heros(std::array<on_plant_tv_req::hero, 5>& to, const Heros& from) {
    for (size_t i = 0; i < to.size() && i < from.size(); ++i) to[i] = {from[i].sid, from[i].lvl};
}

}  // namespace

ReplayTv::ReplayTv(std::filesystem::path file, std::function<int(uint32_t exp)> level_of)
    : file_(std::move(file)), level_of_(std::move(level_of)) {}

json ReplayTv::to_json(const Entry& e) {
    return {{"p1", player_json(e.team.p1)},
            {"p2", player_json(e.team.p2)},
            {"video_pid", e.team.video_pid},
            {"video_fight_times", e.team.video_fight_times},
            {"fight_time", e.team.fight_time},
            {"level", e.level}};
}

ReplayTv::Entry ReplayTv::from_json(const json& j) {
    Entry e;
    e.team.p1 = player_of(j.at("p1"));
    e.team.p2 = player_of(j.at("p2"));
    e.team.video_pid = j.at("video_pid").get<uint64_t>();
    e.team.video_fight_times = j.at("video_fight_times").get<uint32_t>();
    e.team.fight_time = j.at("fight_time").get<uint64_t>();
    e.level = j.at("level").get<int>();
    return e;
}

// Replaces the list in memory, so it belongs before the first add(), whose save would otherwise
// overwrite the stored battles. A file that cannot be opened simply leaves the list empty.
void ReplayTv::load() {
    entries_.clear();
    if (file_.empty()) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    try {
        const json list = json::parse(text.str());
        for (const json& j : list.at("battles")) entries_.push_back(from_json(j));
        while (entries_.size() > kMaxShown) entries_.pop_front();
        Log::info("replay TV: ", entries_.size(), " battles from ", file_.string());
    } catch (const std::exception& e) {
        // Entries read before the failure are discarded too, so a damaged file never yields half a
        // list.
        entries_.clear();
        Log::error("replay TV: ", file_.string(), " unreadable (", e.what(), "); an empty list");
    }
}

void ReplayTv::save() const {
    if (file_.empty()) return;
    json list = json::array();
    for (const Entry& e : entries_) list.push_back(to_json(e));
    std::string error;
    if (!engine::write_file_atomically(file_, json{{"battles", list}}.dump(), error))
        Log::error("replay TV: ", file_.string(), " not written: ", error);
}

// Only results of type 0 with a known player are listed. The entry usually precedes its replay,
// which is asked for after the battle, and page() hides it until the replay is kept.
void ReplayTv::add(const Protocal::fight_result_save_datas& sd, uint64_t when) {
    if (sd.type != 0 || sd.pid == 0) return;
    Entry e;
    e.team.p1.exp = sd.cur_exp;
    e.team.p1.nick = sd.nick;
    copy_heros(e.team.p1.heros, sd.heros);
    e.team.p2.exp = sd.o_exp;
    e.team.p2.nick = sd.o_nick;
    copy_heros(e.team.p2.heros, sd.o_heros);
    e.team.video_pid = sd.pid;
    e.team.video_fight_times = sd.fight_times_all;
    e.team.fight_time = when;
    // The level is fixed here and saved with the entry, so load() does not work it out again;
    // without a level function it is 1.
    e.level = level_of_ ? level_of_(sd.cur_exp) : 1;
    // A battle reported twice replaces its earlier entry and moves to the newest place, so it
    // takes up one row.
    std::erase_if(entries_, [&](const Entry& old) {
        return old.team.video_pid == e.team.video_pid && old.team.video_fight_times == e.team.video_fight_times;
    });
    entries_.push_back(std::move(e));
    while (entries_.size() > kMaxShown) entries_.pop_front();
    save();
}

on_plant_tv_req::res ReplayTv::page(uint32_t pageidx, uint64_t asker,
                                    const std::function<bool(uint64_t, uint32_t)>& kept) const {
    on_plant_tv_req::res res;
    res.pageidx = pageidx;
    // Walks from the newest entry back and stops at a full page, so older matches are left out.
    for (auto it = entries_.rbegin(); it != entries_.rend() && res.mpage.teams.size() < kPageRows; ++it) {
        // Index 0 shows level 1 and index 19 level 20; from 20 on, all indexes give the same top
        // page.
        const on_plant_tv_req::team& t = it->team;
        // Index 20 is the last page: arena level 21 and above.
        const bool level_matches = pageidx >= 20 ? it->level >= 21 : it->level == int(pageidx) + 1;
        // The asker's own battles are skipped, as are those whose replay could not be served.
        if (!level_matches || t.video_pid == asker || !kept(t.video_pid, t.video_fight_times)) continue;
        res.mpage.teams.push_back(t);
    }
    return res;
}

// The handler holds references to the server, the accounts and the replay service, so all three
// and this object must outlive it.
void ReplayTv::install(Server& logic, const Accounts& accounts, const ReplayService& replays) {
    logic.on<on_plant_tv_req>([this, &logic, &accounts, &replays](Connection& conn, const on_plant_tv_req& req) {
        const uint64_t asker = accounts.player_of(conn.id());
        const on_plant_tv_req::res res = page(req.pageidx, asker, [&replays](uint64_t pid, uint32_t fight_times) {
            return replays.kept(pid, fight_times) != nullptr;
        });
        Log::info("replay TV: page ", req.pageidx, " for ", asker, ": ", res.mpage.teams.size(), " battles");
        logic.send(conn, res);
    });
}

}  // namespace server
