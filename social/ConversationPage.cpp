/*
 * Runs the world chat from the typed line to the drawn bubble. awake builds the widgets and start
 * wires the buttons; sending draws nothing, since bubbles come from OnLine when a line is
 * received. OnLine sorts a line by channel, type and sender, and FunctionSet then makes room,
 * builds and fills a bubble and restacks the list. An own invitation also raises the waiting
 * panel, which closing the page, its time limit or a caller takes down. The static handlers reach
 * the page through inst, so they check that it exists and is alive.
 */
#include "social/ConversationPage.h"

#include <algorithm>
#include <cmath>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/TimeCallback.h"
#include "core/app/UILogin.h"
#include "core/data/AccountLvl.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UIheromainpage.h"
#include "social/GuildChat.h"
#include "social/HorseraceLamp.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "social/PagePanel.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;

namespace {

std::string L(std::string_view text) { return LocalLanguage::L(text); }

constexpr int kSortOrder = 60;
constexpr float kPanelW = 1040;
constexpr float kPanelH = 1640;
// Height of the visible list; Relayout also falls back on it when the content has no parent rect
// to measure.
constexpr float kListH = 1160;

// A widget pointer can outlast its object, so null and destroyed objects both count as not live.
bool live(const GameObject* o) { return o && o->alive(); }

void set_shown(GameObject* o, bool on) {
    if (live(o)) o->set_active(on);
}

std::string own_name() { return UIselectbtns::inst ? UIselectbtns::inst->mNameShown : std::string(); }

}  // namespace

// ---- building ----

void ConversationPage::awake() {
    engine::SingleInstance<ConversationPage>::awake();
    build();
}

void ConversationPage::build() {
    GameObject* root = game_object();
    popup = kit::make_popup(root, kSortOrder);
    panel = kit::panel(root, "panel", "世界聊天", {kPanelW, kPanelH}, {0, 40}, {true, false, true});
    btn_Close = panel.close;
    GameObject* content = panel.content;

    // The list of bubbles.
    const social_ui::BubbleList list = social_ui::bubble_list(content, {kPanelW - 60, kListH}, {0, 170});
    mScrollView = list.scroll;
    mContent = list.content;

    // The line to write and its send button.
    const float row_y = 170 - kListH / 2 - 70;
    // The rows hang from the list: centred at y 170 and 1160 high, it ends at 170 - 580 = -410,
    // which puts this row at -480 and the two buttons below at -600.
    mWriteText = social_ui::input_field(content, "mWriteText", {700, 96}, {-140, row_y}, chat::kMaxLineChars);
    btn_Send = kit::labelled_button(content, "btn_Send", "发送", {250, 96}, {355, row_y}, kit::Tone::Action, "chat").button;

    // The team share and the room creation.
    const float actions_y = row_y - 120;
    btn_ShareGroup =
        kit::labelled_button(content, "btn_ShareGroup", "分享阵容", {440, 100}, {-240, actions_y}, kit::Tone::Info, "hero").button;
    btn_CreateRoom =
        kit::labelled_button(content, "btn_CreateRoom", "创建房间", {440, 100}, {240, actions_y}, kit::Tone::Action, "arena")
            .button;

    // The waiting panel over the lower part of the list.
    WaitOhterPage = widgets::rect(content, "WaitOhterPage", {900, 200}, {0, 170 - kListH / 2 + 110});
    widgets::image(WaitOhterPage, "band", {900, 200}, {}, kit::palette::kToast);
    mWaitImage = widgets::image(WaitOhterPage, "picture", {120, 120}, {-360, 0});
    mWaitText = widgets::text(WaitOhterPage, "text", "", {420, 70}, {-60, 30}, kit::kBodySize);
    mWaitText->set_color(engine::ui::Color::white());
    engine::ui::Text* waiting = kit::label(WaitOhterPage, "waiting", "等待对手加入", {420, 50}, {-60, -40}, kit::kSmallSize);
    waiting->set_color(kit::palette::kGold);
    btn_CancleWait =
        kit::labelled_button(WaitOhterPage, "btn_CancleWait", "取消", {200, 90}, {320, 0}, kit::Tone::Inert, "back").button;
    // Must start hidden: close reads this flag to decide whether a battle entry has to be
    // cancelled.
    WaitOhterPage->set_active(false);

    // The dialog sorts at 65 over the page's 60, so it opens in front. The callback looks the
    // lobby up at the click, not while building.
    mConversationSelectRoom = ConversationSelectRoom::Make(root, "mConversationSelectRoom", kSortOrder + 5);
    mConversationSelectRoom->create_room = [](int type) {
        if (Lobby* l = lobby.get()) l->CreatRoom(type);
    };
}

void ConversationPage::start() {
    btn_Close->on_click().add_listener([this] {
        AudioMgr::Click();
        close();
    });
    btn_Send->on_click().add_listener([this] {
        AudioMgr::Click();
        Send_msg();
    });
    btn_ShareGroup->on_click().add_listener([] {
        AudioMgr::Click();
        ShareGroupMsg(chatmsg::channel_world);
    });
    btn_CreateRoom->on_click().add_listener([this] {
        AudioMgr::Click();
        mConversationSelectRoom->Open(game_object());
    });
    // The click only sends the request; it does not hide the panel itself.
    btn_CancleWait->on_click().add_listener([] {
        AudioMgr::Click();
        Servers::SendMsg(static_cast<int>(Protocal::battle_enter_cancel_id));
    });
}

void ConversationPage::on_enable() {
    // Position 0 is the bottom of the list, where the newest bubbles are.
    if (mScrollView) mScrollView->set_vertical_normalized_position(0);
    set_shown(WaitOhterPage, false);
    if (mWriteText) mWriteText->set_text("");
    kit::open_popup(popup, nullptr);
}

void ConversationPage::on_disable() {
    // Only a player's own closing counts (the page is also hidden while the app builds it).
    if (!UILogin::LoginCmpt) return;
    if (Lobby* l = lobby.current(); l && l->GrowplanShown()) Servers::SendMsg<growthplan_state_req>();
}

void ConversationPage::close() {
    // A visible panel stands for a pending invitation, so this test must come before the panel is
    // hidden, or the cancel would not be sent.
    if (live(WaitOhterPage) && WaitOhterPage->active_self()) Servers::SendMsg(static_cast<int>(Protocal::battle_enter_cancel_id));
    set_shown(WaitOhterPage, false);
    page::hide(this);
}

// ---- sending ----

void ConversationPage::LoginRegister() {
    NetSession::On<chatmsg::rec>(&ConversationPage::OnLine);
    NetSession::On<senderror>(&ConversationPage::OnRefused);
}

// typed_line decides between an admin and a talk line. The emptiness test comes after it, so input
// that it reduces to nothing is refused too.
std::optional<chatmsg> ConversationPage::ComposeLine(const std::string& input, uint32_t channel) {
    chatmsg line;
    line.channel = channel;
    line.name = own_name();
    line.pid = UILogin::loginRes.pid;
    // exp travels unsigned; a negative value would wrap to a huge number, so it is raised to 0
    // first.
    line.exp = static_cast<uint32_t>(std::max(0, Playerdata::Exp));
    const chat::Typed typed = chat::typed_line(input, UILogin::loginRes.typeAtl == 1);
    line.type = typed.type;
    line.talk_text = typed.text;
    if (line.talk_text.empty()) {
        MessageAlert::Show(L("输入内容不能为空"));
        return std::nullopt;
    }
    return line;
}

void ConversationPage::Send_msg() {
    const std::string input = mWriteText ? chat::clip_chars(mWriteText->text(), chat::kMaxLineChars) : std::string();
    const std::optional<chatmsg> line = ComposeLine(input, chatmsg::channel_world);
    if (!line) return;
    // Compares the clipped input, not the filtered text, with the last one sent: A, A is stopped,
    // while A, B, A passes.
    if (chat_bak && input == *chat_bak) {
        MessageAlert::Show(L("请勿重复发送"));
        return;
    }
    // Remembered only here, so a line stopped by the checks above does not count as sent.
    chat_bak = input;
    Servers::SendMsg(*line);
}

// Has no typed text, so it skips ComposeLine. The crit text is 0% without a hero page, and at most
// team_heroes heroes are copied, each cut down to its sid and lvl.
void ConversationPage::ShareGroupMsg(uint32_t contentID) {
    chatmsg line;
    line.channel = contentID;
    line.type = chatmsg::line_team_share;
    line.name = own_name();
    line.pid = UILogin::loginRes.pid;
    line.exp = static_cast<uint32_t>(std::max(0, Playerdata::Exp));
    const UIheromainpage* heroes = UIheromainpage::instance;
    line.crittext = std::to_string(heroes ? heroes->GlobalCritsNum : 0) + "%";
    line.herocount = chatmsg::team_heroes;
    if (Lobby* l = lobby.get())
        for (const Protocal::hero_pd& h : l->Team())
            if (line.heros.size() < chatmsg::team_heroes) line.heros.push_back({h.sid, h.lvl});
    Servers::SendMsg(line);
}

// ---- receiving ----

void ConversationPage::OnLine(NetSession*, const chatmsg::rec& res) {
    Log::info("Rec conversation msg ", res.channel);
    // Tested first, so guild lines never reach the admin and world branches below; they are
    // dropped when no guild home is alive.
    if (res.channel == chatmsg::channel_guild) {
        Log::info("GH_conversation");
        if (gh_conversation* guild = gh_conversation::inst; guild && guild->alive()) guild->Get_rt_data(res);
        return;
    }
    Log::info("conversation");
    const bool own = res.pid == UILogin::loginRes.pid;
    if (res.type == chatmsg::line_admin) {
        if (HorseraceLamp* lamp = HorseraceLamp::inst; lamp && lamp->alive()) lamp->AdminSet(res.talk_text);
        return;
    }
    const chat::Kind kind = chat::kind_of(res.type, own);
    ConversationPage* p = inst;
    if (kind == chat::none || !p || !p->alive()) return;
    // Own talk coming back shows that the server took it, so the input is emptied now and not at
    // the click. Own shares and invitations leave half-written text alone.
    if (kind == chat::own_talk && p->mWriteText) p->mWriteText->set_text("");
    p->FunctionSet(kind, res);
}

// Call it before adding a bubble: it leaves at most kMaxBubbles - 1, so one more fits. A bubble
// whose object is already gone is just dropped from the list.
void ConversationPage::MakeRoom(std::vector<ConversationGroup*>& bubbles) {
    while (bubbles.size() >= chat::kMaxBubbles) {
        ConversationGroup* oldest = bubbles.front();
        bubbles.erase(bubbles.begin());
        if (oldest && oldest->alive()) oldest->world().destroy(oldest->game_object());
    }
}

// Positions count from the content's centre, y upwards. For bubbles of 100 and 200 in a view of
// 1160, total is 20 + 116 + 216 = 352, h stays 1160, and the centres come to 560 - 50 = 510 and
// 444 - 100 = 344.
void ConversationPage::Relayout(GameObject* content, const std::vector<ConversationGroup*>& bubbles) {
    if (!live(content)) return;
    auto* rect = content->get_component<engine::ui::RectTransform>();
    const auto* parent = content->parent() ? content->parent()->get_component<engine::ui::RectTransform>() : nullptr;
    const float view_h = parent ? parent->size_delta().y : kListH;
    float total = 20;
    for (const ConversationGroup* g : bubbles) total += g->height() + 16;
    // A short list keeps the view's height, so it still starts at the top; a longer one makes the
    // content grow, and its last gap then ends at the bottom edge.
    const float h = std::max(view_h, total);
    rect->set_size_delta({rect->size_delta().x, h});
    float y = h / 2 - 20;
    for (ConversationGroup* g : bubbles) {
        const float gh = g->height();
        if (auto* r = g->game_object()->get_component<engine::ui::RectTransform>()) r->set_anchored_position({0, y - gh / 2});
        y -= gh + 16;
    }
}

// kind must be the one the bubble was made with, since it decides which widgets are set here.
void ConversationPage::FillBubble(ConversationGroup* g, chat::Kind kind, const chatmsg::rec& rt) {
    const bool own = chat::is_own(kind);
    const int lvl = AccountLvl::GetRecordByExp(static_cast<int>(rt.exp))->lvl;
    if (chat::is_talk(kind)) {
        g->SetTalk(rt.talk_text);
        g->SizeTalk();
    } else {
        g->SetWinText(rt.wintext);
        g->SetSlot(chat::heroes_of(rt));
    }
    // Invitations also passed through the else branch above, so they show cards as well as words.
    if (chat::is_invite(kind)) {
        g->SetTitle(chat::is_coop(kind) ? "协同模式" : "对战模式");
        g->SetTalk(rt.talk_text.empty() ? chat::default_words(own) : rt.talk_text);
        g->SetLevel(static_cast<int>(rt.setlvl));
        if (!own) g->SetJoinRoomRegister(rt.roomNum, chat::is_coop(kind) ? 1 : 0, static_cast<int>(rt.setlvl), &JoinInvitation);
    }
    if (!own) {
        g->Setname(rt.name);
        g->SetHeadImage(lvl, rt.name);
    }
}

// The order matters: the bubble joins the list before Relayout, which measures the whole list, and
// the scroll position is set last because the content's height may have changed.
void ConversationPage::FunctionSet(chat::Kind type, const chatmsg::rec& rt) {
    MakeRoom(mAllMessages);
    ConversationGroup* g = ConversationGroup::Make(mContent, "bubble", type);
    FillBubble(g, type, rt);
    mAllMessages.push_back(g);
    Relayout(mContent, mAllMessages);
    Log::info("chat bubble ", int(type), " from ", rt.name, ": ", rt.talk_text);
    // Own shares and invitations restart the countdown just as talk does. Another player's line
    // moves the list only while the page shows and the position is at the end.
    if (chat::is_own(type)) {
        if (mScrollView) mScrollView->set_vertical_normalized_position(0);
        SetTime();
    } else if (page::shown(this) && mScrollView && mScrollView->vertical_normalized_position() < 0.01f) {
        mScrollView->set_vertical_normalized_position(0);
    }
    if (Lobby* l = lobby.current()) l->ShowDownTips(chat::ticker_line(type, rt.name, rt.talk_text));
    if (type == chat::own_versus) SetWaitPage(0);
    if (type == chat::own_coop) SetWaitPage(1);
}

void ConversationPage::SetTime() {
    send_started_ = world().clock().time();
    SendTime = SendTimeNow();
}

// Worked out from the clock on each call, so no per-frame update is needed. With a countdown of
// 10, 2.4 s after SetTime gives 10 - 1 - 2 = 7; from 9 s on it stays 0.
int ConversationPage::SendTimeNow() const {
    if (send_started_ < 0) return 0;
    const double elapsed = world().clock().time() - send_started_;
    return std::max(0, chat::kSendCountdown - 1 - static_cast<int>(std::floor(elapsed)));
}

void ConversationPage::OnRefused(NetSession*, const senderror& e) {
    ConversationPage* p = inst;
    const int left = p && p->alive() ? p->SendTimeNow() : 0;
    if (p && p->alive()) p->SendTime = left;
    const std::string text = chat::refusal_text(e, left);
    // An empty refusal text means there is nothing to tell the player.
    if (!text.empty()) MessageAlert::Show(text);
}

// ---- invitations ----

void ConversationPage::SetWaitPage(int type) {
    if (!live(WaitOhterPage)) return;
    const bool versus = type == 0;
    if (mWaitImage)
        mWaitImage->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(versus ? "arena" : "coop")));
    if (mWaitText) mWaitText->set_text(versus ? "1v1" + L("对战") : L("协同模式"));
    WaitOhterPage->set_active(true);
    TimeCallback::TimeCB(WaitOhterPage, kWaitSeconds, [this] { set_shown(WaitOhterPage, false); });
}

void ConversationPage::CancleWaitPage() {
    if (page::shown(this)) set_shown(WaitOhterPage, false);
}

void ConversationPage::HideWaitPage() { set_shown(WaitOhterPage, false); }

// The level is taken from the experience at the click, so levels gained since the invitation
// arrived count. A level equal to setlvl is enough.
void ConversationPage::JoinInvitation(uint32_t room, int type, int setlvl) {
    const int lvl = AccountLvl::GetRecordByExp(Playerdata::Exp)->lvl;
    if (lvl < setlvl) {
        MessageAlert::Show(L("不符合组队要求"));
        return;
    }
    Log::info("chat: join room ", room, " (", type == 0 ? "versus" : "co-op", ")");
    if (Lobby* l = lobby.get()) l->JoinRoom(type, room);
}

// The guild home wins when both chats qualify. The result points into the chosen page, so it must
// not be kept beyond that page's life.
std::optional<ConversationPage::InviteTarget> ConversationPage::Target() {
    if (gh_conversation* guild = gh_conversation::inst; guild && guild->alive() && guild->InviteShown())
        return InviteTarget{chatmsg::channel_guild, guild->mConversationSelectRoom, &guild->roomNum};
    ConversationPage* p = inst;
    if (page::shown(p)) return InviteTarget{chatmsg::channel_world, p->mConversationSelectRoom, &p->roomNum};
    return std::nullopt;
}

void ConversationPage::StartGame(NetSession* ns, Protocal::battle_enter_req::res res) {
    GameMain* game = GameMain::inst;
    if (!game || !game->alive()) {
        Log::error("ConversationPage: no main object; the battle cannot start");
        return;
    }
    // The routine runs on the main object, so it does not depend on this page; res is moved in
    // because the routine can outlast this call.
    game->start_routine(game->OnEnterBattleSuccessfull(ns, std::move(res)));
}
