/*
 * Runs the guilds on top of the player accounts and converts their part of the state file. A guild
 * has no table of its own: its record sits in the president's account, its id is that player's
 * pid, and a member is an account whose gid holds that id. The handlers turn a connection into a
 * pid, call the matching method and send back its result. Methods that change something settle the
 * error code first, then write through Accounts::update. Players affected by someone else's action
 * get a bare message id through push.
 */
#include "server/GuildService.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace server {

using engine::Log;
using json = nlohmann::json;

// ---- the state file ----

json social_to_json(const SocialState& s) {
    // The "guild" key is written just for accounts that hold a record, and its absence is how
    // social_from_json knows there is none.
    json j = {{"typeAtl", s.typeAtl}, {"muted_until", s.muted_until}, {"gid", s.gid}};
    if (s.guild) {
        const GuildRecord& g = *s.guild;
        j["guild"] = {{"nick", g.nick},           {"desc", g.desc},
                      {"iconid", g.iconid},       {"type", g.type},
                      {"least_exp", g.least_exp}, {"applicants", g.applicants}};
    }
    return j;
}

// The outer fields fall back to 0 when missing, but the fields inside "guild" are read with at(),
// which throws. A guild field added later needs value() with a default if existing state files are
// to load.
SocialState social_from_json(const json& j) {
    SocialState s;
    s.typeAtl = j.value("typeAtl", 0u);
    s.muted_until = j.value("muted_until", uint64_t{0});
    s.gid = j.value("gid", uint64_t{0});
    if (const auto it = j.find("guild"); it != j.end()) {
        GuildRecord g;
        g.nick = it->at("nick").get<std::string>();
        g.desc = it->at("desc").get<std::string>();
        g.iconid = it->at("iconid").get<uint32_t>();
        g.type = it->at("type").get<uint32_t>();
        g.least_exp = it->at("least_exp").get<uint32_t>();
        g.applicants = it->at("applicants").get<std::vector<uint64_t>>();
        s.guild = std::move(g);
    }
    return s;
}

// ---- guilds ----

void GuildService::install(Server& logic) {
    // Kept for online() and the default push, so the server must outlive its use by this service.
    logic_ = &logic;
    // A push set before install is kept. The default one drops the notice when the player has no
    // connection; nothing is queued for later.
    if (!push) {
        push = [this](uint64_t pid, uint32_t msgid) {
            if (!logic_) return;
            if (Connection* c = logic_->connection(accounts_.connection_of(pid))) logic_->send(*c, msgid);
        };
    }
    auto player = [this](const Connection& conn) { return accounts_.player_of(conn.id()); };
    logic.on<create_guild_req>([this, &logic, player](Connection& conn, const create_guild_req& req) {
        const uint64_t pid = player(conn);
        const auto res = create(pid, req);
        logic.send(conn, res);
        // Called after the answer is sent, so the founder hears of the new guild before any
        // applicant notice that the callback may cause. The pid passed is also the new guild's id.
        if (res.error == 0 && on_founded) on_founded(pid);
    });
    logic.on<login_guild>([this, &logic, player](Connection& conn, login_guild) { logic.send(conn, login(player(conn))); });
    logic.on<guild_normal_data>([this, &logic, player](Connection& conn, const guild_normal_data& req) {
        logic.send(conn, data(player(conn), req.guild_index, req.gid));
    });
    logic.on<rand_get_guilds_req>([this, &logic, player](Connection& conn, rand_get_guilds_req) { logic.send(conn, list(player(conn))); });
    logic.on<seek_guild>([this, &logic](Connection& conn, const seek_guild& req) { logic.send(conn, seek(req.content)); });
    logic.on<apply_guild>([this, &logic, player](Connection& conn, const apply_guild& req) {
        logic.send(conn, apply(player(conn), req.gid));
    });
    logic.on<get_applylist_req>([this, &logic, player](Connection& conn, get_applylist_req) {
        logic.send(conn, applications(player(conn)));
    });
    logic.on<apply_result>([this, &logic, player](Connection& conn, const apply_result& req) {
        logic.send(conn, answer(player(conn), req));
    });
    logic.on<modify_guild_notice>([this, &logic, player](Connection& conn, const modify_guild_notice& req) {
        logic.send(conn, notice(player(conn), req.content));
    });
    logic.on<mgr_req>([this, &logic, player](Connection& conn, const mgr_req& req) { logic.send(conn, settings(player(conn), req)); });
    logic.on<guild_leave_req>([this, &logic, player](Connection& conn, guild_leave_req) { logic.send(conn, leave(player(conn))); });
    logic.on<kick_out>([this, &logic, player](Connection& conn, const kick_out& req) { logic.send(conn, kick(player(conn), req.pid)); });
}

// Gives the record only while its holder still presides. For gid 7, account 7 must exist, hold a
// record and have gid 7 itself; otherwise the result is null. The pointer leads into the account,
// so it must not be used after the record is reset.
const GuildRecord* GuildService::guild(uint64_t gid) const {
    const Account* p = gid ? accounts_.find(gid) : nullptr;
    return p && p->social.guild && p->social.gid == gid ? &*p->social.guild : nullptr;
}

std::vector<const Account*> GuildService::members(uint64_t gid) const {
    std::vector<const Account*> out;
    // 0 stands for no guild; without this line all guildless players would be returned as members
    // of one.
    if (!gid) return out;
    for (const Account& a : accounts_.all())
        if (a.social.gid == gid) out.push_back(&a);
    // Puts the president first and keeps the others in account order.
    std::stable_partition(out.begin(), out.end(), [gid](const Account* a) { return a->pid == gid; });
    return out;
}

bool GuildService::online(uint64_t pid) const {
    const uint32_t id = accounts_.connection_of(pid);
    // Checked in both directions: the connection must exist and still belong to this pid. Before
    // install everyone counts as offline.
    return id != 0 && logic_ && logic_->connection(id) != nullptr && accounts_.player_of(id) == pid;
}

create_guild_req::res GuildService::create(uint64_t pid, const create_guild_req& req) {
    create_guild_req::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) {
        res.error = 1;
        return res;
    }
    // An empty or overlong name shares error 3 with a name in use. The limit counts bytes, not
    // characters.
    bool taken = req.nick.empty() || req.nick.size() > kMaxNameBytes;
    for (const Account& other : accounts_.all())
        taken = taken || (other.social.guild && other.social.gid == other.pid && other.social.guild->nick == req.nick);
    // The first matching reason wins, so a player already in a guild gets 1 even if the name is
    // taken too.
    if (a->social.gid != 0) res.error = 1;
    else if (taken) res.error = 3;
    else if (a->diamond < kCreateDiamonds) res.error = 4;
    if (res.error != 0) return res;
    // Payment, record and membership change in one update. Setting gid to the founder's own pid is
    // what makes guild() find the record.
    accounts_.update(pid, [&](Account& acc) {
        acc.diamond -= kCreateDiamonds;
        GuildRecord g;
        g.nick = req.nick;
        g.desc = req.desc.substr(0, kMaxDescBytes);
        g.iconid = req.iconid >= 1 && req.iconid <= kIcons ? req.iconid : 1;
        g.type = req.type == 1 ? 1 : 0;
        g.least_exp = req.least_exp;
        acc.social.guild = std::move(g);
        acc.social.gid = acc.pid;
        // Answered from the stored values: an icon outside 1 to kIcons, such as 0, was stored as 1
        // and is reported as 1.
        res.nick = acc.social.guild->nick;
        res.iconid = acc.social.guild->iconid;
        res.diamonds = acc.diamond;
    });
    res.isOnline = 1;
    Log::info("guild ", pid, " '", req.nick, "' created");
    return res;
}

login_guild::res GuildService::login(uint64_t pid) const {
    login_guild::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const GuildRecord* g = a ? guild(a->social.gid) : nullptr;
    if (!a || a->social.gid == 0) res.error = 1;
    else if (!g) res.error = 2;
    if (res.error != 0) return res;
    res.nick = g->nick;
    res.iconid = g->iconid;
    for (const Account* m : members(a->social.gid)) res.isonline += online(m->pid) ? 1 : 0;
    return res;
}

guild_normal_data::res GuildService::data(uint64_t pid, uint32_t index, uint64_t gid) const {
    guild_normal_data::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) {
        res.error = 1;
        return res;
    }
    // Index 1 asks for the player's own guild and overrides the gid he sent; with any other index
    // the sent gid is used.
    if (index == 1) {
        if (a->social.gid == 0) {
            res.error = 1;
            return res;
        }
        gid = a->social.gid;
    }
    const GuildRecord* g = guild(gid);
    if (!g) {
        res.error = 2;
        return res;
    }
    res.g_id = static_cast<uint32_t>(gid);
    res.guild_index = index;
    // This describes the asking player, not the guild shown, so a visitor from another guild gets
    // 1 here and 0 for president.
    res.haveguild = a->social.gid != 0 ? 1 : 0;
    res.nick = g->nick;
    res.desc = g->desc;
    res.iconid = g->iconid;
    res.president = gid == pid ? 1 : 0;
    res.need_exp = g->least_exp;
    // The lists are parallel: entry i of each one belongs to the same member, so every pass must
    // add to all five.
    for (const Account* m : members(gid)) {
        res.p_nick.push_back(m->nick);
        res.p_crit.push_back(0);
        res.p_exp.push_back(m->exp);
        res.isonline.push_back(online(m->pid) ? 1 : 0);
        res.pids.push_back(m->pid);
    }
    res.pcount = static_cast<uint32_t>(res.pids.size());
    return res;
}

template <typename List>
void GuildService::fill_rows(List& rows, const std::vector<const Account*>& presidents) const {
    // Callers must pass only accounts that hold a record, as it is read unchecked. Rows stop at
    // kListed, in the order given.
    for (const Account* p : presidents) {
        if (rows.gids.size() >= kListed) break;
        rows.gids.push_back(p->pid);
        rows.iconids.push_back(p->social.guild->iconid);
        rows.nick.push_back(p->social.guild->nick);
        rows.pcount.push_back(static_cast<uint32_t>(members(p->pid).size()));
    }
    rows.len = static_cast<uint32_t>(rows.gids.size());
}

rand_get_guilds GuildService::list(uint64_t pid) const {
    std::vector<const Account*> presidents;
    // Leaves out the guild the asking player presides, but not one he is merely a member of. With
    // pid 0 nothing is left out.
    for (const Account& a : accounts_.all())
        if (a.social.guild && a.social.gid == a.pid && a.social.gid != 0 && (pid == 0 || a.pid != pid)) presidents.push_back(&a);
    rand_get_guilds res;
    fill_rows(res, presidents);
    return res;
}

seek_guild::get_guilds GuildService::seek(std::string_view content) const {
    seek_guild::get_guilds res;
    // An empty text is found in every name and would match all guilds.
    if (content.empty()) {
        res.error = 1;
        return res;
    }
    uint64_t id = 0;
    const auto [end, ec] = std::from_chars(content.data(), content.data() + content.size(), id);
    // The whole text must be a number that fits: "12" finds guild 12 and names containing "12",
    // while "12a" or an overflowing number searches names alone.
    const bool by_id = ec == std::errc{} && end == content.data() + content.size();
    std::vector<const Account*> found;
    for (const Account& a : accounts_.all()) {
        if (!a.social.guild || a.social.gid != a.pid) continue;
        if ((by_id && a.pid == id) || a.social.guild->nick.find(content) != std::string::npos) found.push_back(&a);
    }
    fill_rows(res, found);
    return res;
}

apply_guild::res GuildService::apply(uint64_t pid, uint64_t gid) {
    apply_guild::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const GuildRecord* g = guild(gid);
    // The first test must stay first, since the later ones read a and g. Errors 5 and 4 concern
    // guilds that take applications (type 1), and a player already listed gets 5 even when the
    // list is full.
    if (!a || !g) res.error = 1;
    else if (a->social.gid != 0) res.error = 3;
    else if (members(gid).size() >= kMaxMembers) res.error = 2;
    else if (a->exp < g->least_exp) res.error = 6;
    else if (g->type == 1 && std::find(g->applicants.begin(), g->applicants.end(), pid) != g->applicants.end()) res.error = 5;
    else if (g->type == 1 && g->applicants.size() >= kMaxApplicants) res.error = 4;
    if (res.error != 0) return res;
    if (g->type == 0) {
        accounts_.update(pid, [gid](Account& acc) { acc.social.gid = gid; });
        res.type = 0;
        Log::info("guild ", gid, ": ", pid, " joined");
        return res;
    }
    // The application is stored with the president, whose pid is gid; the applicant's own account
    // is unchanged until he is accepted.
    accounts_.update(gid, [pid](Account& p) { p.social.guild->applicants.push_back(pid); });
    res.type = 1;
    Log::info("guild ", gid, ": ", pid, " applied");
    if (push) push(gid, guild_applicant_nt::id);
    return res;
}

get_applylist_res GuildService::applications(uint64_t pid) const {
    get_applylist_res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a || a->social.gid != pid || !a->social.guild) {
        // 2 when the player's gid leads to no guild, 1 when he has none, is not its president or
        // is not logged in.
        res.error = a && a->social.gid != 0 && !guild(a->social.gid) ? 2 : 1;
        return res;
    }
    for (uint64_t applicant : a->social.guild->applicants) {
        const Account* p = accounts_.find(applicant);
        // Applicants without an account are skipped, so len is taken from the rows and can be
        // smaller than the stored list.
        if (!p) continue;
        res.p_nick.push_back(p->nick);
        res.p_crit.push_back(0);
        res.p_exp.push_back(p->exp);
        res.p_pids.push_back(p->pid);
    }
    res.len = static_cast<uint32_t>(res.p_pids.size());
    return res;
}

apply_result::res GuildService::answer(uint64_t pid, const apply_result& req) {
    apply_result::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a || a->social.gid == 0) res.error = 2;
    else if (a->social.gid != pid || !a->social.guild) res.error = 1;
    if (res.error != 0) return res;
    if (req.type == apply_result::clear_all) {
        accounts_.update(pid, [](Account& p) { p.social.guild->applicants.clear(); });
        return res;
    }
    const auto& list = a->social.guild->applicants;
    // Worked out before any drop(), because list refers to the stored applicants and drop()
    // changes them.
    const bool listed = std::find(list.begin(), list.end(), req.pid) != list.end();
    const Account* applicant = accounts_.find(req.pid);
    auto drop = [this, pid, who = req.pid] {
        accounts_.update(pid, [who](Account& p) { std::erase(p.social.guild->applicants, who); });
    };
    // Refusing needs no further check: a pid that is not listed leaves the list as it was and
    // still answers without error.
    if (req.type == 2) {
        drop();
        return res;
    }
    if (req.type != 1) {
        res.error = 10;
        return res;
    }
    // 7 has to be tested before 8, since a member of this guild also has a gid other than 0.
    if (!applicant || !listed) res.error = 4;
    else if (applicant->social.gid == pid) res.error = 7;
    else if (applicant->social.gid != 0) res.error = 8;
    else if (members(pid).size() >= kMaxMembers) res.error = 9;
    if (res.error != 0) {
        // These applications can no longer succeed and are removed. Someone who applied to guilds
        // 7 and 9 and was accepted by 7 gives the president of 9 error 8, and his entry
        // disappears. With 9, a full guild, the entry stays and can be accepted once there is
        // room.
        if (res.error == 8 || res.error == 7) drop();
        return res;
    }
    drop();
    accounts_.update(req.pid, [pid](Account& acc) { acc.social.gid = pid; });
    Log::info("guild ", pid, ": ", req.pid, " accepted");
    if (push) push(req.pid, guild_joined_nt::id);
    return res;
}

modify_guild_notice::res GuildService::notice(uint64_t pid, std::string_view content) {
    modify_guild_notice::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (content.empty()) res.error = 1;
    else if (!a || a->social.gid != pid || !a->social.guild) res.error = 2;
    if (res.error != 0) {
        // Even a refused change answers with the text now in force, if the player has a guild.
        if (a && guild(a->social.gid)) res.cont = guild(a->social.gid)->desc;
        return res;
    }
    accounts_.update(pid, [&](Account& p) { p.social.guild->desc = std::string(content.substr(0, kMaxDescBytes)); });
    // Read back after the update, so the answer shows the text as cut to kMaxDescBytes.
    res.cont = accounts_.find(pid)->social.guild->desc;
    return res;
}

mgr_req::res GuildService::settings(uint64_t pid, const mgr_req& req) {
    mgr_req::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // Past these checks gid equals pid and guild() found a record, which is what allows the update
    // to dereference it.
    if (!a || a->social.gid == 0) res.error = 1;
    else if (!guild(a->social.gid)) res.error = 3;
    else if (a->social.gid != pid) res.error = 2;
    if (res.error != 0) return res;
    accounts_.update(pid, [&](Account& p) {
        GuildRecord& g = *p.social.guild;
        // An icon out of range keeps the current one, whereas create falls back to 1.
        if (req.icon_id >= 1 && req.icon_id <= kIcons) g.iconid = req.icon_id;
        g.desc = req.desc.substr(0, kMaxDescBytes);
        g.type = req.type == 1 ? 1 : 0;
        g.least_exp = req.least_exp;
        res.c_iconid = g.iconid;
        res.desc = g.desc;
    });
    return res;
}

guild_leave_res GuildService::leave(uint64_t pid) {
    guild_leave_res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a || a->social.gid == 0) {
        res.error = 1;
        return res;
    }
    // Copied, because the updates below set the account's gid to 0.
    const uint64_t gid = a->social.gid;
    if (gid != pid) {
        accounts_.update(pid, [](Account& acc) { acc.social.gid = 0; });
        Log::info("guild ", gid, ": ", pid, " left");
        return res;
    }
    // The president leaves: the guild is dissolved and every other member removed.
    for (const Account* m : members(gid)) {
        // members() built its list before the loop, so clearing a gid does not disturb the
        // iteration. The president is in the list too and loses his gid here, but gets no notice.
        const uint64_t who = m->pid;
        accounts_.update(who, [](Account& acc) { acc.social.gid = 0; });
        if (who != pid && push) push(who, guild_removed_nt::id);
    }
    // Removes the record together with its waiting applications.
    accounts_.update(pid, [](Account& acc) { acc.social.guild.reset(); });
    Log::info("guild ", gid, " dissolved");
    return res;
}

kick_out::res GuildService::kick(uint64_t pid, uint64_t member) {
    kick_out::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const Account* m = accounts_.find(member);
    // A president cannot remove himself (5); he has to use leave, which dissolves the guild. Error
    // 4 covers both an unknown pid and a player outside this guild.
    if (!a || a->social.gid == 0) res.error = 1;
    else if (a->social.gid != pid) res.error = 2;
    else if (!guild(pid)) res.error = 3;
    else if (member == pid) res.error = 5;
    else if (!m || m->social.gid != pid) res.error = 4;
    if (res.error != 0) return res;
    accounts_.update(member, [](Account& acc) { acc.social.gid = 0; });
    Log::info("guild ", pid, ": ", member, " removed");
    if (push) push(member, guild_removed_nt::id);
    return res;
}

}  // namespace server
