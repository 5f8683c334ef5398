/*
 * Runs the battle dialog and the chain of requests that takes the player into a battle.
 * EnterBattle asks for the fight data; OnFightData hands it to several pages and builds the entry
 * request; _EnterBattle first switches the battle server for a typed room; SendEntry and
 * OnEnterAnswer then repeat while the server is full, until the battle starts, a room is made or a
 * message ends the entry. The answers hold the dialog by handle, because it can be gone before
 * they arrive and the entry can go on without it.
 */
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
#include "core/text/ModifyLanguage.h"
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
#include "social/ChatLines.h"
#include "social/ConversationPage.h"
#include "social/UIBattleRandFight.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"
#include "engine/ui/input.h"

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
    // Kept whole, because a retry on another battle server sends the same request again.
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
    // The shared pointer in the handler keeps the request alive between sending and answer, after
    // the calling function has returned.
    NetSession::On<Protocal::battle_enter_req::res>([req](NetSession* ns, Protocal::battle_enter_req::res res) {
        OnEnterAnswer(req, ns, std::move(res));
    });
}

void OnEnterAnswer(const std::shared_ptr<EnterRequest>& req, NetSession* ns, Protocal::battle_enter_req::res res) {
    // Null once the dialog is destroyed; the cases below check for that, and the battle can start
    // without it.
    AlertFight* dialog = req->dialog.get();
    Log::info("battle entry answer: result ", res.result);
    // Matching: the player leaves the match box by its cancel, but not in the first-battle tutorial,
    // whose cancel sends nothing: there the battle's start is an answer he waits for.
    if (res.result == 2 && XSYD::running())
        Servers::Await<Protocal::battle_enter_req, Protocal::battle_enter_req::res>("battle start answer");
    switch (res.result) {
        case 0: break;
        // The entry gives way to a restore: the match box closes and the dialog goes back to its
        // mode choice before it is hidden.
        case 3: {
            Servers::AskRestore();
            TipsAlert::Close();
            if (dialog) {
                set_shown(dialog->duizhanmoshi, true);
                set_shown(dialog->game_object(), false);
            }
            return;
        }
        // A room exists but the battle has not begun, so the number is shown or posted and the
        // prefs stay unwritten.
        case 5:
            if (dialog) dialog->Announce(res.room_num);
            return;
        case 8:
            // A server whose count shows room may still answer "full": after a few rounds the entry ends
            // as when no server has room.
            if (++req->full >= AlertFight::kFullRounds) {
                // The count sits in the shared request and so survives the rounds. The first
                // answer counts too, so with a limit of N the entry goes out at most N times.
                Log::error("battle entry: full ", req->full, " times; no battle server takes it");
                NoServerHasRoom();
                return;
            }
            if (Servers* servers = Servers::inst) {
                servers->AutoReSelectBattleServer(
                    [req] {
                        // The reselection may have changed the current server, so the id is read
                        // again; otherwise the old one would end up in the prefs.
                        req->server_id = Servers::inst ? Servers::inst->GetCurBattleServerId() : 0;
                        Log::info("battle entry again on battle server ", req->server_id);
                        SendEntry(req);
                    },
                    NoServerHasRoom);
            }
            return;
        default: {
            // Results without a text of their own (9 and above) start the battle like 0.
            const std::string text = AlertFight::EnterResultText(res.result);
            // Leaving the switch here means the battle starts; a result with a text, such as 2
            // while matching, shows it and returns.
            if (text.empty()) break;
            MessageAlert::Show(text);
            return;
        }
    }

    // The battle starts.
    GameMain* game = GameMain::inst;
    if (game && game->alive()) {
        // Without a visible dialog the conversation page starts the battle. res is moved away in
        // either branch, so nothing below may read it.
        if (dialog && page::shown(dialog))
            game->start_routine(game->OnEnterBattleSuccessfull(ns, std::move(res)));
        else
            ConversationPage::StartGame(ns, std::move(res));
    } else {
        Log::error("battle entry: no main object; the battle cannot start");
    }
    if (ConversationPage* chat = ConversationPage::inst; chat && chat->alive()) chat->HideWaitPage();

    engine::World* world = engine::World::current();
    if (!world) return;
    engine::Prefs& prefs = world->prefs();
    // Entries that end in a message, a room or a restore return above, so they leave the stored
    // server and mode untouched.
    prefs.set_int(UILogin::kBattleServerId, static_cast<int>(req->server_id));
    if (const auto fighting = AlertFight::FightingOf(req->tt.datas.type)) prefs.set_int(UILogin::kFighting, *fighting);
    save_prefs(prefs);
}

}  // namespace

// ---- pure rules ----

std::optional<uint32_t> AlertFight::ParseRoomNumber(std::string_view text) {
    uint32_t v = 0;
    if (text.empty()) return std::nullopt;
    // Signs, spaces and other characters are refused here; leading zeros pass, so 007 reads as 7.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Catches what the digit test lets through: 4294967295 is accepted, while 4294967296 does not
    // fit 32 bits and gives no number.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

uint32_t AlertFight::FightDataType(uint32_t entryType, bool randomArenaShown, uint32_t pvType) {
    // The master entry wins over a shown random arena, which wins over the dialog's own mode:
    // kMaster gives 3 even while the arena page is open.
    if (entryType == kMaster) return 3;
    if (randomArenaShown) return 2;
    return pvType;
}

std::optional<int> AlertFight::FightingOf(uint32_t fightDataType) {
    // Modes 0 to 3 map to 2 to 5, so mode 1 is stored as 3; a higher mode stores nothing.
    if (fightDataType > 3) return std::nullopt;
    return static_cast<int>(fightDataType) + 2;
}

std::string AlertFight::FightDataErrorText(uint32_t error) {
    // The texts are returned untranslated, and OnFightData translates them. An empty text means
    // the entry goes on, which is what 0 and 3 get.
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
    // These texts come back already translated. Results 3, 5 and 8 have none because OnEnterAnswer
    // handles them before asking.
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
    // Whole strings rather than single characters, because the last mark is full-width and takes
    // three bytes in UTF-8.
    static constexpr std::string_view kStripped[] = {"!", "#", "$", "%", "^", "&", "*", "(", ")", "~", "@", " ", "！"};
    std::string filtered(typed);
    for (std::string_view c : kStripped) {
        // The search resumes where the mark was cut out, since the next one may have moved into
        // that place, as in a!!b.
        for (size_t at = filtered.find(c); at != std::string::npos; at = filtered.find(c, at)) filtered.erase(at, c.size());
    }
    if (const SensitivewordSD* words = SensitivewordSD::inst) filtered = words->Replace(filtered);
    // Typed stars were stripped above, so a star found now was put in by Replace. In that case the
    // stripped and masked text goes out; otherwise the player's own words do, spaces and marks
    // included, so "go! go!" stays as typed.
    return filtered.find('*') != std::string::npos ? filtered : std::string(typed);
}

// ---- the dialog ----

void AlertFight::awake() {
    // The first live dialog keeps the slot; on_enable takes it again after on_disable has cleared
    // it.
    if (!inst) inst = this;
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, 40);
    kit::make_popup(root, 40);
    // One panel: the level background, the chosen team and its three toggles, then the panel of the
    // step (mode choice, create or join, waiting in a room, typing a room number) with its actions.
    // The title follows the mode when the dialog first runs (the mode is set after the dialog is made).
    kit::Panel panel = kit::panel(root, "panel", "对战", {1000, 1400}, {0, 60}, {.close_hides = false});
    title_ = panel.title;
    engine::GameObject* body = panel.content;
    // The panel is made with close_hides off, so ClosePage, attached in start, does the hiding
    // along with the reset of the steps.
    CloseBtn = panel.close;
    DiscordBtn = kit::icon_button(panel.root, "DiscordBtn", "community", {80, 80}, {-440, 640}).button;
    mPipeiBg = widgets::image(body, "mPipeiBg", {860, 280}, {0, 420});
    mPipeiBg->set_preserve_aspect(true);
    // Centres run from -344 to 344 in steps of 172, so cards 160 wide stand 12 apart and the row
    // is centred.
    for (size_t i = 0; i < mCur_team.size(); ++i)
        mCur_team[i] = UIHeroSlot::Make(body, "mCur_team" + std::to_string(i), {160, 210},
                                        {-344.0f + 172.0f * float(i), 120}, UIHeroSlot::kStays, 0);
    auto toggle = [this, body](const char* name, const char* label, float x) {
        kit::LabelButton look = kit::labelled_button(body, name, label, {220, 80}, {x, -60}, kit::Tone::Info);
        // Filled in call order, so mFir, mSec and mThir must be made in this order: update pairs
        // team_looks_[t] with toggle t.
        team_looks_[team_looks_made_++] = look.background;
        look.button->set_enabled(false);  // the toggle takes the taps
        auto* t = look.background->game_object()->add_component<engine::ui::Toggle>();
        t->set_target_graphic(look.background);
        return t;
    };
    mFir = toggle("mFir", "阵容1", -250);
    mSec = toggle("mSec", "阵容2", 0);
    mThir = toggle("mThir", "阵容3", 250);

    // The four steps share one place in the panel, so two shown at once would overlap.
    auto step = [body](const char* name) { return widgets::rect(body, name, {900, 360}, {0, -380}); };
    duizhanmoshi = step("duizhanmoshi");
    PipeiBtn = kit::labelled_button(duizhanmoshi, "PipeiBtn", "快速匹配", {400, 130}, {-215, 0}, kit::Tone::Action, "arena").button;
    withpartnerBtn = kit::labelled_button(duizhanmoshi, "withpartnerBtn", "好友约战", {400, 130}, {215, 0}, kit::Tone::Info, "member").button;

    withpartnerplay = step("withpartnerplay");
    CreatRoomBtn = kit::labelled_button(withpartnerplay, "CreatRoomBtn", "创建房间", {400, 130}, {-215, 0}, kit::Tone::Action, "plus").button;
    JoinRoomBtn = kit::labelled_button(withpartnerplay, "JoinRoomBtn", "加入房间", {400, 130}, {215, 0}, kit::Tone::Info, "link").button;

    waiting = step("waiting");
    RoomNumber = kit::label(waiting, "RoomNumber", "", {800, 80}, {0, 90}, kit::kBodySize, false);
    RoomNumber->set_color(kit::palette::kInk);
    CancleBtn = kit::labelled_button(waiting, "CancleBtn", "取消", {320, 120}, {0, -90}, kit::Tone::Info).button;

    Joinin = step("Joinin");
    engine::ui::Image* field_bg = widgets::image(Joinin, "joininputText", {600, 90}, {0, 90});
    field_bg->set_sprite(root->world().service<engine::Resources>().load<engine::Sprite>(kit::pictures::kRow));
    joininputText = field_bg->game_object()->add_component<engine::ui::InputField>();
    engine::ui::Text* typed = kit::label(field_bg->game_object(), "Text", "", {560, 80}, {}, kit::kBodySize, false);
    typed->set_color(kit::palette::kInk);
    joininputText->set_text_component(typed);
    PipeiSendMSG = kit::labelled_button(Joinin, "PipeiSendMSG", "加入", {320, 120}, {0, -90}).button;

    withpartnerplay->set_active(false);
    waiting->set_active(false);
    Joinin->set_active(false);
}

void AlertFight::update() {
    // The back key hides the dialog directly, without the click sound.
    if (world().service<engine::ui::Input>().back_pressed()) {
        set_shown(game_object(), false);
        return;
    }
    // The chosen team's toggle is drawn in the action colour, the others in the quiet one.
    const std::array<engine::ui::Toggle*, 3> toggles{mFir, mSec, mThir};
    for (size_t t = 0; t < toggles.size(); ++t) {
        engine::ui::Image* look = team_looks_[t];
        if (!look || !toggles[t]) continue;
        const std::string want = kit::button_picture(toggles[t]->is_on() ? kit::Tone::Action : kit::Tone::Info);
        // This runs each frame, so the sprite is loaded and set only when the wanted picture
        // differs from the one shown.
        if (!look->sprite() || look->sprite()->path != want)
            look->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(want));
    }
}

void AlertFight::start() {
    // The panel was built with its default title; the mode is known by now, and mode 1 swaps the
    // title's text for the co-op one.
    if (title_ && mPv_type == 1)
        if (auto* words = title_->game_object()->get_component<ModifyLanguage>()) words->SetLG("协同");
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
    // From here on SetCurTeamData switches the toggles with notification, which reaches the
    // listeners attached above.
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
    // With the toggles off, turning the chosen one on at the next opening is a change again and
    // reaches OnTeamToggle.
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
        // The index is set first because ChooseTeamId sends whatever mHeroTeamsIndex holds.
        heroes->SetHeroTeamsIndex(team);
        heroes->ChooseTeamId();
    }
    if (on) SetCurTeamData(team);
}

void AlertFight::SetCurTeamData(int idx) {
    const std::array<engine::ui::Toggle*, 3> toggles{mFir, mSec, mThir};
    if (idx >= 0 && idx < 3) {
        if (engine::ui::Toggle* t = toggles[static_cast<size_t>(idx)]) {
            // With the listeners attached, a change leads through OnTeamToggle back into this
            // method with the toggle already on; before start has run, the toggle is set silently.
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
    // Stands in the waiting step until Announce puts the room number here; the step itself appears
    // when the fight data arrives.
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
    // type says how the player enters (match, room, master), msg.type which mode is fought. A room
    // created in a dialog with mPv_type 1 asks for mode 1, or for mode 2 while the random arena
    // page is shown.
    msg.type = FightDataType(type, page::shown(UIBattleRandFight::inst), mPv_type);
    msg.is_ad = 0;
    msg.team = UIheromainpage::instance ? static_cast<uint32_t>(UIheromainpage::instance->mHeroTeamsIndex) : 0;
    Log::info("battle entry: fight data of mode ", msg.type, " asked (entry type ", type, ")");
    Servers::SendMsg(msg);
    Servers::Await<Protocal::fight_enter_data_req, Protocal::fight_enter_data_req::res>("fight data answer");
    BattleReview::Create();
    if (BattleReview* review = BattleReview::inst) review->BeginRecord(0);
    // The entry type and room number wait in the handler, because the entry request is not built
    // until the answer comes.
    NetSession::On<Protocal::fight_enter_data_req::res>(
        [dialog = engine::Handle<AlertFight>(this), type, roomNumber](NetSession*, Protocal::fight_enter_data_req::res res) {
            OnFightData(dialog, type, roomNumber, std::move(res));
        });
}

void AlertFight::OnFightData(engine::Handle<AlertFight> handle, uint32_t type, uint32_t roomNumber,
                             Protocal::fight_enter_data_req::res res) {
    // Only the errors with a toast of their own stop the entry; any other value (3, for one) proceeds
    // like 0.
    if (const std::string text = FightDataErrorText(res.error); !text.empty()) {
        MessageAlert::Show(LocalLanguage::L(text));
        return;
    }
    if (res.error != 0) Log::info("fight data answer: error ", res.error, " proceeds");
    AlertFight* dialog = handle.get();
    Log::info("fight data answer: mode ", res.data.type);
    if (type == kCreateRoom || type == kJoinRoom) {
        if (dialog && page::shown(dialog)) {
            // Both room entries leave the create-or-join step; the waiting step follows for a
            // created room, which still needs its number.
            set_shown(dialog->withpartnerplay, false);
            set_shown(dialog->waiting, type == kCreateRoom);
        }
    } else {
        TipsAlert::Pipei(dialog ? dialog->mPv_type : (type == kMaster ? 3u : 0u));
    }

    // The pages take the fight data before the entry is sent, since its answer can start the
    // battle. res is handed on several times and is therefore not moved.
    if (AlertFightType* holder = AlertFightType::inst) holder->edatas = res;
    GameDatas::BattleIsPVP = res.data.type == 0;
    if (GameMain::inst) GameMain::inst->mPlaymovie = false;
    if (UIVictory::inst) UIVictory::inst->SetData(res);
    if (UIjiesuanxietong::inst) UIjiesuanxietong::inst->SetData(res);
    if (UIdashiVictory::inst) UIdashiVictory::inst->SetData(res);
    if (UIatking::inst) UIatking::inst->SetMySlotData(res);

    Protocal::battle_enter_req tt;
    tt.pid = UILogin::loginRes.pid;
    // The way of entering goes into type and the mode into the datas, from which OnEnterAnswer
    // later reads it for the prefs.
    tt.type = type;
    tt.room_num = type == kJoinRoom ? roomNumber : 0;
    tt.set_datas(res.data);
    tt.cur_locallanguage = static_cast<uint32_t>(LocalLanguage::mLocalLanguageType);
    _EnterBattle(handle, std::move(tt));
}

void AlertFight::_EnterBattle(engine::Handle<AlertFight> dialog, Protocal::battle_enter_req tt) {
    Servers* servers = Servers::inst;
    // A typed room belongs to the battle server worked out from its number, so the entry is sent
    // from the callback given to SetBattleServer. The routine is started on servers rather than on
    // the dialog, which may be gone by then.
    if (tt.type == kJoinRoom && servers && servers->alive()) {
        const uint32_t id = Servers::RoomNumber2ServerId(tt.room_num);
        servers->start_routine(servers->SetBattleServer(id, [dialog, tt]() mutable { _EnterBattle2(dialog, std::move(tt)); }));
        return;
    }
    // Other entries, and a join without a live Servers object, go straight on to the sending step
    // with no switch.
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
    // Without a conversation target the number goes to the waiting step's label; with one, it goes
    // out as an invitation line in that target's channel.
    const auto chat = ConversationPage::Target();
    if (!chat) {
        if (RoomNumber) RoomNumber->set_text(std::to_string(room_num));
        Log::info("room created: ", room_num);
        return;
    }
    if (chat->roomNum) *chat->roomNum = room_num;
    ConversationSelectRoom* dialog = chat->dialog;
    if (dialog) set_shown(dialog->game_object(), false);
    chatmsg line;
    line.channel = chat->channel;
    line.pid = UILogin::loginRes.pid;
    line.type = mPv_type == 0 ? chatmsg::line_versus_invite : chatmsg::line_coop_invite;
    if (line.type == chatmsg::line_coop_invite) Servers::SendMsg<pve_room_created>();
    line.name = UIselectbtns::inst ? UIselectbtns::inst->mNameShown : std::string();
    UIheromainpage* heroes = UIheromainpage::instance;
    line.crittext = std::to_string(heroes ? heroes->GlobalCritsNum : 0) + "%";
    // The length limit applies to the words as typed, before the filter runs; without the room
    // dialog the filter gets an empty text.
    line.talk_text = InvitationText(dialog ? chat::clip_chars(dialog->Words(), chat::kMaxWordsChars) : std::string());
    line.exp = static_cast<uint32_t>(Playerdata::Exp);
    line.herocount = chatmsg::team_heroes;
    // Heroes go out in list order, at most team_heroes of them; without the hero page the list
    // stays empty.
    if (const UIheromainpage::HeroList* team = heroes ? heroes->GetCurTeam() : nullptr)
        for (size_t i = 0; i < team->size() && line.heros.size() < chatmsg::team_heroes; ++i)
            line.heros.push_back({(*team)[i].sid, (*team)[i].lvl});
    line.roomNum = room_num;
    line.setlvl = static_cast<uint32_t>(dialog ? dialog->Setlvl : ConversationSelectRoom::kMinLvl);
    Servers::SendMsg(line);
    Log::info("room created: ", room_num, " announced in chat");
}

AlertFight* AlertFightType::Dialog(size_t i) const {
    // Null for an index past the end and for an unset or destroyed entry, so callers must check
    // the result.
    if (i >= Alerts.size() || !Alerts[i] || !Alerts[i]->alive()) return nullptr;
    return Alerts[i]->get_component<AlertFight>();
}
