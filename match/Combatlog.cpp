#include "match/Combatlog.h"

#include <charconv>

#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "match/BattleReview.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/Widgets.h"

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

void Combatlog::awake() {
    engine::SingleInstance<Combatlog>::awake();
    widgets::ensure_canvas(game_object(), 50);
    Content = widgets::rect(game_object(), "Content", {1000, 1600});
    mClose_btn = widgets::button(game_object(), "mClose_btn", "", {90, 90}, {450, 800});
}

void Combatlog::start() {
    mClose_btn->on_click().add_listener([this] {
        if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
        page::hide(this);
    });
}

void Combatlog::on_enable() { GameMain::mSecPage = true; }

void Combatlog::on_disable() {
    if (Content) Content->set_local_position({Content->local_position().x, 0, 0});
    GameMain::mSecPage = false;
}

void Combatlog::ReadPlayerPrefs() {
    mAllInformations = Load(world().prefs(), UILogin::loginRes.pid);
    if (mAllInformations.size() > kMaxRecords) mAllInformations.resize(kMaxRecords);
    RebuildRows();
    engine::Log::info("Combatlog: ", mAllInformations.size(), " battles of ", UILogin::loginRes.pid);
}

void Combatlog::RebuildRows() {
    for (CombatlogGroup* row : mAllGroups)
        if (row && row->alive()) world().destroy(row->game_object());
    mAllGroups.clear();
    for (size_t i = 0; i < mAllInformations.size(); ++i) {
        const Information& info = mAllInformations[i];
        engine::GameObject* row = widgets::rect(Content ? Content : game_object(), info.result != 0 ? "Pvp_Group" : "Pve_Group",
                                                {1000, 150}, {0, -160.0f * float(i)});
        auto* group = row->add_component<CombatlogGroup>();
        group->SetData(info);
        mAllGroups.push_back(group);
    }
}

void Combatlog::SaveCombatLog(const Information& OnceGame) {
    if (mAllInformations.size() > kMaxRecords - 1) {
        if (BattleReview* review = BattleReview::inst) review->DeleteReview(mAllInformations[kMaxRecords - 1].ReviewName);
        mAllInformations.resize(kMaxRecords - 1);
    }
    mAllInformations.insert(mAllInformations.begin(), OnceGame);
    RebuildRows();
    SavePlayerPrefs(mAllInformations);
}

void Combatlog::SavePlayerPrefs(const std::vector<Information>& AllData) {
    engine::Prefs& prefs = world().prefs();
    const uint64_t pid = UILogin::loginRes.pid;
    for (size_t n = 0; n < AllData.size(); ++n) Store(prefs, pid, n, AllData[n]);
    if (!prefs.file().empty()) prefs.save();
}

void Combatlog::PlayReview(const Information& record) {
    BattleReview::Create();
    BattleReview* review = BattleReview::inst;
    TipsAlert::TipsText(LocalLanguage::L("视频加载中") + "...", true);
    if (!review || review->PlayReview(record.ReviewName) != BattleReview::kPlaying) {
        TipsAlert::Close();
        MessageAlert::Show(LocalLanguage::L("视频不存在"));
        engine::Log::info("Combatlog: no replay to play for '", record.ReviewName, "'");
        return;
    }
    page::hide(this);
}

void CombatlogGroup::awake() {
    ReviewBtn = widgets::button(game_object(), "ReviewBtn", "", {120, 90}, {430, 0});
    ReviewBtn->on_click().add_listener([this] {
        if (Combatlog* log = Combatlog::inst) log->PlayReview(mData);
    });
}

void CombatlogGroup::SetData(const Combatlog::Information& information) {
    switch (information.result) {
        case 2:
            mResult = LocalLanguage::L("失败");
            mResultColor = {1, 0, 0, 1};
            mJiangbeiCounts = "-" + std::to_string(information.Pvp_add);
            mLoseBg = true;
            mWinBg = false;
            break;
        case 1:
            mResult = LocalLanguage::L("胜利");
            mResultColor = {0, 0.8f, 1, 1};
            mJiangbeiCounts = "+" + std::to_string(information.Pvp_add);
            mWinBg = true;
            mLoseBg = false;
            break;
        default:
            mResult = std::to_string(information.Rounds);
            mJiangbeiCounts = std::to_string(information.Pvp_add);
            break;
    }
    F_name = information.name[0];
    S_name = information.name[1];
    F_jiangbei = std::to_string(information.Pvp_exp[0]);
    S_jiangbei = std::to_string(information.Pvp_exp[1]);
    F_slots = information.Slot[0].heros;
    S_slots = information.Slot[1].heros;
    mData = information;
}

void Combatlog::DeleteAll(std::string_view tpid) {
    if (engine::World* w = engine::World::current()) DeleteAll(w->prefs(), tpid);
}

void Combatlog::DeleteAll(engine::Prefs& prefs, std::string_view tpid) {
    DeleteKeys(prefs, tpid);
    // Written through, so that a stop before the next save cannot bring the records back.
    if (!prefs.file().empty()) prefs.save();
}

void Combatlog::DeleteKeys(engine::Prefs& prefs, std::string_view tpid) {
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
    } else if (res.fail != 0) {
        r.result = 2;
        r.Pvp_add = clamp(res.fail_exp);
    } else {
        r.result = 1;
        r.Pvp_add = clamp(uint64_t(res.reward_exp_base) + res.reward_exp_keep + res.reward_exp_ad);
    }
    return r;
}

void Combatlog::SetData(const Protocal::battle_result_nt& res, const std::string& reviewName) {
    SaveCombatLog(Record(res, reviewName));
}
