/*
 * Collects both partners' data from up to four messages into plain fields, which update writes to
 * the two blocks and the outcome strip each frame. Fight data, entry answer and restore bring
 * names and teams; the result adds win rates, points and the round. A session passed with the
 * result marks it as live, and only then are the lobby's points and the best round changed. awake
 * must come first, since it builds the blocks and labels that update and the result overload use.
 */
#include "match/UIjiesuanxietong.h"

#include "battle/UIatking.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "match/Settlement.h"
#include "match/UIfightmainpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace {

// A template because the messages hold their heroes in different types. It copies at most five and
// stops at the end of a shorter list: three heroes fill slots 0 to 2, and slots 3 and 4 stay
// empty.
template <typename Heros>
std::array<Protocal::hero_pd, 5> team_of(const Heros& heros) {
    std::array<Protocal::hero_pd, 5> out{};
    for (size_t i = 0; i < out.size() && i < heros.size(); ++i) out[i] = {heros[i].sid, heros[i].lvl, 0};
    return out;
}

// Message counts are unsigned while the lobby takes int. A count of 3000000000 becomes 2147483647
// here, where a plain cast would turn it negative.
int clamp_int(uint32_t v) { return int(std::min<uint32_t>(v, INT32_MAX)); }

}  // namespace

void UIjiesuanxietong::awake() {
    engine::SingleInstance<UIjiesuanxietong>::awake();
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, 60);
    settlement::backdrop(root);
    // The two partners, one above the other, then what the battle brought: points and the round reached.
    mOwnBlock = settlement::player_block(root, "mine", {0, 600});
    mPartnerBlock = settlement::player_block(root, "partner", {0, 20});
    kit::Panel outcome = kit::panel(root, "outcome", "", {1000, 200}, {0, -420}, {.closable = false});
    mJifen = kit::counter(outcome.content, "mJifenText", "coop", {300, 70}, {-220, 0}).value;
    mRounds = kit::label(outcome.content, "mRoundCounts", "", {400, 70}, {220, 0}, kit::kBodySize, false);
    btnFirst = kit::labelled_button(root, "btnFirst", "继续", {380, 130}, {0, -730}).button;
}

void UIjiesuanxietong::update() {
    mOwnBlock.name->set_text(mName);
    // The own trophies come with a restore only; otherwise the player's own count.
    mOwnBlock.trophies->set_text(mExp.empty() ? std::to_string(Playerdata::Exp) : mExp);
    mOwnBlock.line->set_text(mLvlShenglv);
    mOwnBlock.ShowTeam(mSlotsData);
    mPartnerBlock.name->set_text(dName);
    mPartnerBlock.trophies->set_text(dExp);
    mPartnerBlock.line->set_text(dLvlShenglv);
    mPartnerBlock.ShowTeam(eSlotsData);
    mJifen->set_text(mJifenText);
    mRounds->set_text(mRoundCounts);
}

void UIjiesuanxietong::start() {
    btnFirst->on_click().add_listener([this] { OnContinue(); });
}

// One sound serves every co-op result, so it can play here without waiting to know the outcome.
void UIjiesuanxietong::on_enable() {
    if (AudioMgr* audio = AudioMgr::inst) {
        audio->StopBgMusic();
        audio->PlayPveJiesuanSound();
    }
}

void UIjiesuanxietong::SetData(const Protocal::fight_enter_data_req::res& data) {
    mLvlShenglv = settlement::WinRate(data.data.fight_win_times, data.data.fight_times);
    mSlotsData = team_of(data.data.heros);
}

void UIjiesuanxietong::SetData(const Protocal::battle_enter_req::res& entry) {
    dName = entry.o_nick;
    eSlotsData = team_of(entry.o_heros);
}

void UIjiesuanxietong::SetData(const Protocal::battle_restore_req::res& restore) {
    const uint64_t self = UILogin::loginRes.pid;
    // player1 is taken as the own side unless player2 alone carries the login pid. If neither
    // matches, player1 still counts as own, so both blocks get filled.
    const bool first = restore.player1.pid == self || restore.player2.pid != self;
    const auto& own = first ? restore.player1 : restore.player2;
    const auto& partner = first ? restore.player2 : restore.player1;
    mName = own.nick;
    dName = partner.nick;
    mExp = std::to_string(own.exp);
    mSlotsData = team_of(own.heros);
    eSlotsData = team_of(partner.heros);
}

// Fills the page alike for live and replayed results; a null ns only skips the lobby and
// best-round updates.
void UIjiesuanxietong::SetData(const Protocal::battle_result_nt& tRes, NetSession* ns) {
    mResult = tRes;
    mLive = ns != nullptr;
    dExp = std::to_string(tRes.sd.o_exp);
    mName = tRes.sd.nick;
    mLvlShenglv = settlement::WinRate(tRes.sd.fight_win_times, tRes.sd.fight_times);
    settlement::CopyRankIcons(mOwnBlock.rank, mPartnerBlock.rank);
    dLvlShenglv = settlement::WinRate(tRes.o_win_times, tRes.o_fight_times);
    // The number for the coin flight is clamped, while the text is made from the unclamped count.
    // A gain of 12 gives jf_num 12 and "X12".
    jf_num = clamp_int(tRes.sd.pve_points_add);
    mJifenText = "X" + std::to_string(tRes.sd.pve_points_add);
    mRoundCounts = LocalLanguage::L("回合") + " " + std::to_string(tRes.sd.rounds);
    if (ns) {
        // The result carries the player's points total: the bar shows it (adding it would count the
        // points the player had before the battle twice).
        if (UIfightmainpage::inst) UIfightmainpage::inst->OnJifenUpdate(clamp_int(tRes.sd.pve_points), false);
        Playerdata::RefreshRound_max(clamp_int(tRes.sd.rounds));
    }
    engine::Log::info("co-op settlement: round ", tRes.sd.rounds, ", points +", tRes.sd.pve_points_add,
                      ns ? "" : " (replay)");
}

void UIjiesuanxietong::OnContinue() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
    settlement::ReturnToLobby();
    page::hide(UIatking::inst);
    page::hide(this);
    // Looking_LG alone holds the flight back, and no SetData here changes it: it has to be set for
    // a replay and cleared for a live result apart from mLive. The flight starts after the page is
    // hidden.
    if (!Looking_LG) FlyCoinKey::OpenFly(4, nullptr, jf_num);
    if (UIfightmainpage::inst) UIfightmainpage::inst->setAlerttip();
}
