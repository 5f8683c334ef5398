#include "match/AlertFightType.h"

#include <charconv>
#include <memory>

#include "battle/UIatking.h"
#include "core/app/GameDatas.h"
#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/SensitivewordSD.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/protocol/ServerMsg.h"
#include "core/protocol/SocialMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "match/BattleReview.h"
#include "match/UIVictory.h"
#include "match/XSYD.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "social/ConversationPage.h"
#include "social/UIBattleRandFight.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::Log;

AlertFight* AlertFight::inst = nullptr;

namespace {

void set_shown(engine::GameObject* o, bool shown) {
    if (o && o->alive()) o->set_active(shown);
}

void save_prefs(engine::Prefs& prefs) {
    if (!prefs.file().empty()) prefs.save();
}

// What the battle entry of one request keeps for its answers.
struct EnterRequest {
    engine::Handle<AlertFight> dialog;
    Protocal::battle_enter_req tt;
    uint32_t server_id = 0;
    // Times a battle server answered "full" to this entry.
    int full = 0;
};

void NoServerHasRoom() {
    // The entry is the player's again.
    TipsAlert::Close();
    MessageAlert::Show(LocalLanguage::L(AlertFight::kNoRoomText));
}

void OnEnterAnswer(const std::shared_ptr<EnterRequest>& req, NetSession* ns, Protocal::battle_enter_req::res res);

void SendEntry(const std::shared_ptr<EnterRequest>& req) {
    Servers::SendMsg(req->tt);
    Servers::Await<Protocal::battle_enter_req, Protocal::battle_enter_req::res>("battle entry answer");
    NetSession::On<Protocal::battle_enter_req::res>([req](NetSession* ns, Protocal::battle_enter_req::res res) {
        OnEnterAnswer(req, ns, std::move(res));
    });
}

void OnEnterAnswer(const std::shared_ptr<EnterRequest>& req, NetSession* ns, Protocal::battle_enter_req::res res) {
    AlertFight* dialog = req->dialog.get();
    Log::info("battle entry answer: result ", res.result);
    // Matching: the player leaves the match box by its cancel, but not in the first-battle tutorial,
    // whose cancel sends nothing: there the battle's start is an answer he waits for.
    if (res.result == 2 && XSYD::running())
        Servers::Await<Protocal::battle_enter_req, Protocal::battle_enter_req::res>("battle start answer");
    switch (res.result) {
        case 0: break;
        case 3: {
            Servers::AskRestore();
            TipsAlert::Close();
            if (dialog) {
                set_shown(dialog->duizhanmoshi, true);
                set_shown(dialog->game_object(), false);
            }
            return;
        }
        case 5:
            if (dialog) dialog->Announce(res.room_num);
            return;
        case 8:
            // A server whose count shows room may still answer "full": after a few rounds the entry ends
            // as when no server has room.
            if (++req->full >= AlertFight::kFullRounds) {
                Log::error("battle entry: full ", req->full, " times; no battle server takes it");
                NoServerHasRoom();
                return;
            }
            if (Servers* servers = Servers::inst) {
                servers->AutoReSelectBattleServer(
                    [req] {
                        req->server_id = Servers::inst ? Servers::inst->GetCurBattleServerId() : 0;
                        Log::info("battle entry again on battle server ", req->server_id);
                        SendEntry(req);
                    },
                    NoServerHasRoom);
            }
            return;
        default: {
            const std::string text = AlertFight::EnterResultText(res.result);
            if (!text.empty()) MessageAlert::Show(text);
            else Log::error("battle entry answer: unknown result ", res.result, "; nothing starts");
            return;
        }
    }

    // The battle starts.
    GameMain* game = GameMain::inst;
    if (game && game->alive()) {
        if (dialog && page::shown(dialog))
            game->start_routine(game->OnEnterBattleSuccessfull(ns, std::move(res)));
        else
            ConversationPage::StartGame(ns, std::move(res));
    } else {
        Log::error("battle entry: no main object; the battle cannot start");
    }
    if (ConversationPage* chat = ConversationPage::inst; chat && chat->alive()) set_shown(chat->mWaitPage, false);

    engine::World* world = engine::World::current();
    if (!world) return;
    engine::Prefs& prefs = world->prefs();
    prefs.set_int(UILogin::kBattleServerId, static_cast<int>(req->server_id));
    if (const auto fighting = AlertFight::FightingOf(req->tt.datas.type)) prefs.set_int(UILogin::kFighting, *fighting);
    save_prefs(prefs);
}

}  // namespace

// ---- pure rules ----

std::optional<uint32_t> AlertFight::ParseRoomNumber(std::string_view text) {
    uint32_t v = 0;
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

uint32_t AlertFight::FightDataType(uint32_t entryType, bool randomArenaShown, uint32_t pvType) {
    if (entryType == kMaster) return 3;
    if (randomArenaShown) return 2;
    return pvType;
}

std::optional<int> AlertFight::FightingOf(uint32_t fightDataType) {
    if (fightDataType > 3) return std::nullopt;
    return static_cast<int>(fightDataType) + 2;
}

std::string AlertFight::FightDataErrorText(uint32_t error) {
    switch (error) {
        case 1: return "当前英雄不足五个";
        case 2: return "当前模式次数不够";
        case 4: return "活动还未开启";
        case 5: return "大师赛今日次数已用完(可充VIP提升次数)";
        case 6: return "大师赛今日次数已用完";
        default: return {};
    }
}

std::string AlertFight::EnterResultText(uint32_t result) {
    switch (result) {
        case 1: return LocalLanguage::L("房间已经解散");
        case 2: return LocalLanguage::L("正在配对中");
        case 4: return LocalLanguage::L("房间号已用完");
        case 6: return LocalLanguage::L("找不到地图");
        case 7: return LocalLanguage::L("房间类型不对") + "(PVP/PVE)";
        default: return {};
    }
}

std::string AlertFight::InvitationText(std::string_view typed) {
    static constexpr std::string_view kStripped[] = {"!", "#", "$", "%", "^", "&", "*", "(", ")", "~", "@", " ", "！"};
    std::string filtered(typed);
    for (std::string_view c : kStripped) {
        for (size_t at = filtered.find(c); at != std::string::npos; at = filtered.find(c, at)) filtered.erase(at, c.size());
    }
    if (const SensitivewordSD* words = SensitivewordSD::inst) filtered = words->Replace(filtered);
    return filtered.find('*') != std::string::npos ? filtered : std::string(typed);
}

// ---- the dialog ----

void AlertFight::awake() {
    if (!inst) inst = this;
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, 40);
    widgets::image(root, "bg", {1000, 1300}, {}, {0.12f, 0.14f, 0.2f, 1});
    mPipeiBg = widgets::image(root, "mPipeiBg", {900, 300}, {0, 420});
    for (size_t i = 0; i < mCur_team.size(); ++i) {
        engine::GameObject* card =
            widgets::rect(root, "mCur_team" + std::to_string(i), {160, 200}, {-360.0f + 180.0f * float(i), 150});
        mCur_team[i] = card->add_component<UIHeroSlot>();
    }
    auto toggle = [root](const char* name, float x) {
        engine::GameObject* o = widgets::image(root, name, {120, 80}, {x, -20})->game_object();
        return o->add_component<engine::ui::Toggle>();
    };
    mFir = toggle("mFir", -200);
    mSec = toggle("mSec", 0);
    mThir = toggle("mThir", 200);
    CloseBtn = widgets::button(root, "CloseBtn", "", {90, 90}, {450, 600});
    DiscordBtn = widgets::button(root, "DiscordBtn", "", {90, 90}, {-450, 600});

    duizhanmoshi = widgets::rect(root, "duizhanmoshi", {900, 400}, {0, -350});
    PipeiBtn = widgets::button(duizhanmoshi, "PipeiBtn", "快速匹配", {380, 120}, {-210, 0});
    withpartnerBtn = widgets::button(duizhanmoshi, "withpartnerBtn", "好友约战", {380, 120}, {210, 0});

    withpartnerplay = widgets::rect(root, "withpartnerplay", {900, 400}, {0, -350});
    CreatRoomBtn = widgets::button(withpartnerplay, "CreatRoomBtn", "创建房间", {380, 120}, {-210, 0});
    JoinRoomBtn = widgets::button(withpartnerplay, "JoinRoomBtn", "加入房间", {380, 120}, {210, 0});

    waiting = widgets::rect(root, "waiting", {900, 400}, {0, -350});
    RoomNumber = widgets::text(waiting, "RoomNumber", "", {800, 80}, {0, 80});
    CancleBtn = widgets::button(waiting, "CancleBtn", "取消", {300, 110}, {0, -100});

    Joinin = widgets::rect(root, "Joinin", {900, 400}, {0, -350});
    engine::GameObject* field = widgets::image(Joinin, "joininputText", {600, 90}, {0, 80})->game_object();
    joininputText = field->add_component<engine::ui::InputField>();
    joininputText->set_text_component(widgets::text(field, "Text", "", {580, 80}));
    PipeiSendMSG = widgets::button(Joinin, "PipeiSendMSG", "加入", {300, 110}, {0, -100});

    withpartnerplay->set_active(false);
    waiting->set_active(false);
    Joinin->set_active(false);
}

void AlertFight::start() {
    set_shown(DiscordBtn ? DiscordBtn->game_object() : nullptr, channel::channelId == 2);
    auto on = [this](engine::ui::Button* b, void (AlertFight::*action)()) {
        if (b) b->on_click().add_listener([this, action] { (this->*action)(); });
    };
    on(CloseBtn, &AlertFight::ClosePage);
    on(withpartnerBtn, &AlertFight::palywithPartner);
    on(CreatRoomBtn, &AlertFight::CreatRoom);
    on(JoinRoomBtn, &AlertFight::JoininRoom);
    on(CancleBtn, &AlertFight::CancleOnclick);
    on(PipeiBtn, &AlertFight::StartPipei);
    on(PipeiSendMSG, &AlertFight::JoinTypedRoom);
    if (DiscordBtn) {
        DiscordBtn->on_click().add_listener([this] {
            AudioMgr::Click();
            if (mCommunityUrl.empty()) {
                Log::info("AlertFight: no community link set");
                return;
            }
            world().service<engine::Platform>().open_url(mCommunityUrl);
        });
    }
    const std::array<engine::ui::Toggle*, 3> toggles{mFir, mSec, mThir};
    for (int t = 0; t < 3; ++t)
        if (toggles[t]) toggles[t]->on_value_changed().add_listener([this, t](bool v) { OnTeamToggle(t, v); });
    wired_ = true;
}

void AlertFight::on_enable() {
    if (!inst) inst = this;
    set_shown(duizhanmoshi, true);
    set_shown(waiting, false);
    set_shown(Joinin, false);
    if (joininputText) joininputText->set_text("");
    SetCurTeamData(UIheromainpage::instance ? UIheromainpage::instance->mHeroTeamsIndex : 0);
    GameMain::mSecPage = true;
}

void AlertFight::on_disable() {
    for (engine::ui::Toggle* t : {mFir, mSec, mThir})
        if (t && t->alive()) t->set_is_on(false);
    GameMain::mSecPage = false;
    if (inst == this) inst = nullptr;
}

void AlertFight::on_destroy() {
    if (inst == this) inst = nullptr;
}

void AlertFight::OnTeamToggle(int team, bool on) {
    if (UIheromainpage* heroes = UIheromainpage::instance) {
        heroes->SetHeroTeamsIndex(team);
        heroes->ChooseTeamId();
    }
    if (on) SetCurTeamData(team);
}

void AlertFight::SetCurTeamData(int idx) {
    const std::array<engine::ui::Toggle*, 3> toggles{mFir, mSec, mThir};
    if (idx >= 0 && idx < 3) {
        if (engine::ui::Toggle* t = toggles[static_cast<size_t>(idx)]) {
            if (wired_) t->set_is_on(true);
            else t->set_is_on_without_notify(true);
        }
        UIheromainpage* heroes = UIheromainpage::instance;
        const UIheromainpage::HeroList* team = heroes ? heroes->GetGroupData(idx) : nullptr;
        for (size_t i = 0; i < mCur_team.size(); ++i) {
            if (!mCur_team[i]) continue;
            if (team && i < team->size()) mCur_team[i]->SetData((*team)[i]);
        }
    }
    if (UIselectbtns* tabs = UIselectbtns::inst) tabs->RefreshFightPageHero();
}

void AlertFight::RefreshMiddleBgIcon() {
    if (!mPipeiBg || !mPipeiBg->alive() || !TipsAlert::inst || !TipsAlert::inst->alive()) return;
    if (auto sprite = TipsAlert::inst->LevelBackgroundByExp(Playerdata::Exp)) mPipeiBg->set_sprite(sprite);
}

void AlertFight::StartPipei() {
    AudioMgr::Click();
    Log::info("AlertFight: quick match");
    EnterBattle(kQuickMatch, 0);
}

void AlertFight::CreatRoom() {
    AudioMgr::Click();
    if (RoomNumber) RoomNumber->set_text(LocalLanguage::L("房间创建中") + "...!");
    EnterBattle(kCreateRoom, 0);
}

void AlertFight::JoininRoom() {
    AudioMgr::Click();
    set_shown(withpartnerplay, false);
    set_shown(duizhanmoshi, false);
    set_shown(Joinin, true);
    if (joininputText) joininputText->set_text("");
}

void AlertFight::palywithPartner() {
    AudioMgr::Click();
    set_shown(duizhanmoshi, false);
    set_shown(withpartnerplay, true);
}

void AlertFight::CancleOnclick() {
    set_shown(waiting, false);
    ClosePage();
}

void AlertFight::ClosePage() {
    AudioMgr::Click();
    set_shown(duizhanmoshi, true);
    set_shown(withpartnerplay, false);
    set_shown(waiting, false);
    set_shown(Joinin, false);
    set_shown(game_object(), false);
}

void AlertFight::JoinTypedRoom() {
    AudioMgr::Click();
    const std::string typed = joininputText ? joininputText->text() : std::string();
    const auto number = ParseRoomNumber(typed);
    if (!number) {
        MessageAlert::Show(LocalLanguage::L("请输入有效的房间号") + "!");
        return;
    }
    EnterBattle(kJoinRoom, *number);
}

void AlertFight::EnterBattle(uint32_t type, uint32_t roomNumber) {
    Protocal::fight_enter_data_req msg;
    msg.type = FightDataType(type, page::shown(UIBattleRandFight::inst), mPv_type);
    msg.is_ad = 0;
    msg.team = UIheromainpage::instance ? static_cast<uint32_t>(UIheromainpage::instance->mHeroTeamsIndex) : 0;
    Log::info("battle entry: fight data of mode ", msg.type, " asked (entry type ", type, ")");
    Servers::SendMsg(msg);
    Servers::Await<Protocal::fight_enter_data_req, Protocal::fight_enter_data_req::res>("fight data answer");
    BattleReview::Create();
    if (BattleReview* review = BattleReview::inst) review->BeginRecord(0);
    NetSession::On<Protocal::fight_enter_data_req::res>(
        [dialog = engine::Handle<AlertFight>(this), type, roomNumber](NetSession*, Protocal::fight_enter_data_req::res res) {
            OnFightData(dialog, type, roomNumber, std::move(res));
        });
}

void AlertFight::OnFightData(engine::Handle<AlertFight> handle, uint32_t type, uint32_t roomNumber,
                             Protocal::fight_enter_data_req::res res) {
    if (res.error != 0) {
        const std::string text = FightDataErrorText(res.error);
        if (!text.empty()) MessageAlert::Show(LocalLanguage::L(text));
        else Log::error("fight data answer: error ", res.error, "; no battle entry");
        return;
    }
    AlertFight* dialog = handle.get();
    Log::info("fight data answer: mode ", res.data.type);
    if (type == kCreateRoom || type == kJoinRoom) {
        if (dialog && page::shown(dialog)) {
            set_shown(dialog->withpartnerplay, false);
            set_shown(dialog->waiting, type == kCreateRoom);
        }
    } else {
        TipsAlert::Pipei(dialog ? dialog->mPv_type : (type == kMaster ? 3u : 0u));
    }

    if (AlertFightType* holder = AlertFightType::inst) holder->edatas = res;
    GameDatas::BattleIsPVP = res.data.type == 0;
    if (GameMain::inst) GameMain::inst->mPlaymovie = false;
    if (UIVictory::inst) UIVictory::inst->SetData(res);
    if (UIjiesuanxietong::inst) UIjiesuanxietong::inst->SetData(res);
    if (UIdashiVictory::inst) UIdashiVictory::inst->SetData(res);
    if (UIatking::inst) UIatking::inst->SetMySlotData(res);

    Protocal::battle_enter_req tt;
    tt.pid = UILogin::loginRes.pid;
    tt.type = type;
    tt.room_num = type == kJoinRoom ? roomNumber : 0;
    tt.set_datas(res.data);
    tt.cur_locallanguage = static_cast<uint32_t>(LocalLanguage::mLocalLanguageType);
    _EnterBattle(handle, std::move(tt));
}

void AlertFight::_EnterBattle(engine::Handle<AlertFight> dialog, Protocal::battle_enter_req tt) {
    Servers* servers = Servers::inst;
    if (tt.type == kJoinRoom && servers && servers->alive()) {
        const uint32_t id = Servers::RoomNumber2ServerId(tt.room_num);
        servers->start_routine(servers->SetBattleServer(id, [dialog, tt]() mutable { _EnterBattle2(dialog, std::move(tt)); }));
        return;
    }
    _EnterBattle2(dialog, std::move(tt));
}

void AlertFight::_EnterBattle2(engine::Handle<AlertFight> dialog, Protocal::battle_enter_req tt) {
    auto req = std::make_shared<EnterRequest>();
    req->dialog = dialog;
    req->tt = std::move(tt);
    Servers::GameMainReConnet = false;
    req->server_id = Servers::inst ? Servers::inst->GetCurBattleServerId() : 0;
    Log::info("battle entry: type ", req->tt.type, " on battle server ", req->server_id);
    SendEntry(req);
}

void AlertFight::Announce(uint32_t room_num) {
    ConversationPage* chat = ConversationPage::inst;
    if (!page::shown(chat)) {
        if (RoomNumber) RoomNumber->set_text(std::to_string(room_num));
        Log::info("room created: ", room_num);
        return;
    }
    chat->roomNum = room_num;
    if (chat->mSelectRoom) set_shown(chat->mSelectRoom, false);
    chatmsg line;
    line.channel = chatmsg::channel_world;
    line.pid = UILogin::loginRes.pid;
    line.type = mPv_type == 0 ? chatmsg::line_versus_invite : chatmsg::line_coop_invite;
    if (line.type == chatmsg::line_coop_invite) Servers::SendMsg<pve_room_created>();
    line.name = UIselectbtns::inst ? UIselectbtns::inst->mNameShown : std::string();
    UIheromainpage* heroes = UIheromainpage::instance;
    line.crittext = std::to_string(heroes ? heroes->GlobalCritsNum : 0) + "%";
    line.talk_text = InvitationText(chat->mRoomText);
    line.exp = static_cast<uint32_t>(Playerdata::Exp);
    line.herocount = chatmsg::team_heroes;
    if (const UIheromainpage::HeroList* team = heroes ? heroes->GetCurTeam() : nullptr)
        for (size_t i = 0; i < team->size() && line.heros.size() < chatmsg::team_heroes; ++i)
            line.heros.push_back({(*team)[i].sid, (*team)[i].lvl});
    line.roomNum = room_num;
    line.setlvl = static_cast<uint32_t>(chat->mSetlvl);
    Servers::SendMsg(line);
    Log::info("room created: ", room_num, " announced in chat");
}

AlertFight* AlertFightType::Dialog(size_t i) const {
    if (i >= Alerts.size() || !Alerts[i] || !Alerts[i]->alive()) return nullptr;
    return Alerts[i]->get_component<AlertFight>();
}
