/*
 * Runs the guild's chat home and the editor for its notice. A typed line goes to the server and
 * becomes a bubble when it comes back through Get_rt_data, which sorts it by kind and hands it to
 * FunctionSet. The header is filled by the guild answers that GuildPage and gh_create receive, so
 * both pages depend on the single instances being there. The notice editor sends its text and,
 * once accepted, passes the server's version on to GuildPage.
 */
#include "social/GuildChat.h"

#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "social/ConversationPage.h"
#include "social/GuildIcons.h"
#include "social/GuildPage.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "social/PagePanel.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

std::string L(std::string_view text) { return LocalLanguage::L(text); }

constexpr float kW = 1000;
constexpr float kListH = 840;

}  // namespace

// ---- the guild home ----

void gh_conversation::awake() {
    engine::SingleInstance<gh_conversation>::awake();
    build();
}

void gh_conversation::build() {
    GameObject* root = game_object();
    kit::Panel panel = kit::panel(root, "panel", "公会", {kW + 40, 1440}, {0, -20}, {.closable = false});
    GameObject* c = panel.content;
    // The header: the guild's icon, name and online members; a tap opens the guild's page.
    engine::ui::Image* top = widgets::image(c, "mTopObj", {kW - 40, 150}, {0, 520}, {0.96f, 0.9f, 0.76f, 1});
    mTopObj = top->game_object();
    mTopBtn = mTopObj->add_component<engine::ui::Button>();
    mTopBtn->set_target_graphic(top);
    bg = widgets::image(mTopObj, "bg", {120, 120}, {-390, 0});
    icon = widgets::image(bg->game_object(), "icon", {90, 90});
    mNick = widgets::text(mTopObj, "mNick", "", {560, 60}, {-20, 28}, kit::kBodySize);
    mNick->set_alignment(engine::ui::Alignment::MiddleLeft);
    mNick->set_color(kit::palette::kInk);
    mOnlinep = kit::label(mTopObj, "mOnlinep", "", {560, 46}, {-20, -32}, kit::kSmallSize, false);
    mOnlinep->set_alignment(engine::ui::Alignment::MiddleLeft);
    kit::label(mTopObj, "more", "公会详情", {200, 50}, {380, 0}, kit::kSmallSize)->set_color(kit::palette::kLeaf);
    redPoint2 = kit::red_point(mTopObj, "redPoint2", 36);
    redPoint2.show(false);

    const social_ui::BubbleList list = social_ui::bubble_list(c, {kW - 40, kListH}, {0, -10});
    mScrollView = list.scroll;
    mContent = list.content;

    mWriteText = social_ui::input_field(c, "mWriteText", {680, 96}, {-150, -490}, chat::kMaxLineChars);
    mSend = kit::labelled_button(c, "mSend", "发送", {250, 96}, {350, -490}, kit::Tone::Action, "chat").button;
    mShareGroup = kit::labelled_button(c, "mShareGroup", "分享阵容", {440, 100}, {-240, -600}, kit::Tone::Info, "hero").button;
    mCreateRoom = kit::labelled_button(c, "mCreateRoom", "创建房间", {440, 100}, {240, -600}, kit::Tone::Action, "arena").button;
    mConversationSelectRoom = ConversationSelectRoom::Make(root, "mConversationSelectRoom", 45);
    mConversationSelectRoom->create_room = [](int type) {
        if (ConversationPage::Lobby* l = ConversationPage::lobby.get()) l->CreatRoom(type);
    };

    mTopBtn->on_click().add_listener([this] {
        // Opening the guild's page settles the tab's and the header's red points, but the third
        // keeps its present state: it marks the applicant list, which has not been looked at yet.
        if (GuildPage* g = GuildPage::inst) g->ShowRedPoints(false, false, g->redPoint3.shown());
        redPoint2.show(false);
        guild_normal_data req;
        // Index 1 with gid 0 asks for the player's own guild; OnGuildData routes an answer with
        // index 1 to gh_data.
        req.guild_index = 1;
        req.gid = 0;
        Servers::SendMsg(req);
    });
    mSend->on_click().add_listener([this] { Send_msg(); });
    mShareGroup->on_click().add_listener([] { ConversationPage::ShareGroupMsg(chatmsg::channel_guild); });
    mCreateRoom->on_click().add_listener([this] { mConversationSelectRoom->Open(game_object()); });
}

// Called from GuildPage::LoginInit, before the first guild login request goes out.
void gh_conversation::Init() { NetSession::On<guild_normal_data::res>(&GuildPage::OnGuildData); }

void gh_conversation::SetOnline(uint32_t n) {
    if (!mOnlinep) return;
    if (ModifyLanguage* m = ModifyLanguage::get(mOnlinep->game_object())) m->SetLG("在线成员：" + std::to_string(n));
}

void gh_conversation::SetIcon(uint32_t iconid) { guild_icons::show(bg, icon, iconid); }

// Called for a guild login answer without error. ShowHome comes last, so the header is already
// filled when the home appears.
void gh_conversation::Login_set(const login_guild::res& res) {
    if (mNick) mNick->set_text(res.nick);
    SetIcon(res.iconid);
    SetOnline(res.isonline);
    if (GuildPage* g = GuildPage::inst) g->ShowHome(true);
}

// Fills the header only; gh_create::OnAnswer switches to the home itself afterwards.
void gh_conversation::setData(const create_guild_req::res& res) {
    if (mNick) mNick->set_text(res.nick);
    SetIcon(res.iconid);
    SetOnline(res.isOnline);
}

bool gh_conversation::InviteShown() const { return page::shown(this) && page::shown(GuildPage::inst); }

void gh_conversation::Send_msg() {
    // Repeats are allowed here.
    const std::string input = mWriteText ? chat::clip_chars(mWriteText->text(), chat::kMaxLineChars) : std::string();
    // Nothing is sent when ComposeLine yields no line. The input keeps its text here; Get_rt_data
    // empties it when the player's own line arrives.
    if (const auto line = ConversationPage::ComposeLine(input, chatmsg::channel_guild)) Servers::SendMsg(*line);
}

void gh_conversation::Get_rt_data(const chatmsg::rec& res) {
    // A line is the player's own when its pid matches the login's; the kind, and with it the
    // bubble, depends on that.
    const bool own = res.pid == UILogin::loginRes.pid;
    const chat::Kind kind = chat::kind_of(res.type, own);
    if (kind == chat::none) return;
    // Only an own spoken line empties the input, so that another own message, such as a shared
    // lineup, leaves a half-typed line alone.
    if (kind == chat::own_talk && mWriteText) mWriteText->set_text("");
    FunctionSet(kind, res);
}

void gh_conversation::FunctionSet(chat::Kind type, const chatmsg::rec& rt) {
    // MakeRoom works on the list before the new bubble joins it, and Relayout runs after push_back
    // so that the new bubble is placed too.
    ConversationPage::MakeRoom(mAllMessages);
    ConversationGroup* g = ConversationGroup::Make(mContent, "bubble", type);
    ConversationPage::FillBubble(g, type, rt);
    mAllMessages.push_back(g);
    ConversationPage::Relayout(mContent, mAllMessages);
    Log::info("guild chat bubble ", int(type), " from ", rt.name, ": ", rt.talk_text);
    // An own line always scrolls to the end. Another player's line does so only while this page
    // shows and the list is within 0.01 of the end, so that reading older lines is not
    // interrupted.
    if (chat::is_own(type) || (page::shown(this) && mScrollView && mScrollView->vertical_normalized_position() < 0.01f)) {
        if (mScrollView) mScrollView->set_vertical_normalized_position(0);
    }
}

// Called when the player joins, leaves or is removed from a guild, so that one guild's lines do
// not stay under the next. Relayout then runs on the empty list.
void gh_conversation::mDestroyObjs() {
    for (ConversationGroup* g : mAllMessages)
        if (g && g->alive()) g->world().destroy(g->game_object());
    mAllMessages.clear();
    ConversationPage::Relayout(mContent, mAllMessages);
}

// ---- the notice editor ----

void gh_notice::awake() {
    engine::SingleInstance<gh_notice>::awake();
    GameObject* root = game_object();
    // Sort order 55 puts the editor above the guild's page, which uses 40 and opens it.
    popup = kit::make_popup(root, 55);
    kit::Panel panel = social_ui::page_panel(root, "修改公告", {880, 620});
    btn_close = panel.close;
    mInput = social_ui::input_field(panel.content, "mInput", {760, 260}, {0, 60}, kMaxChars);
    mInput->set_line_type(engine::ui::LineType::MultiLine);
    btn_sure = kit::labelled_button(panel.content, "btn_sure", "确定", {360, 110}, {0, -200}, kit::Tone::Action, "notice").button;
    btn_sure->on_click().add_listener([this] { OnSure(); });
    NetSession::On<modify_guild_notice::res>(&gh_notice::OnAnswer);
}

// Each opening starts empty, so an abandoned draft does not come back.
void gh_notice::on_enable() {
    if (mInput) mInput->set_text("");
}

void gh_notice::OnSure() {
    // Cut to the limit before the empty check, so what is checked is exactly what is sent.
    const std::string text = mInput ? chat::clip_chars(mInput->text(), kMaxChars) : std::string();
    if (text.empty()) {
        MessageAlert::Show(L("内容为空"));
        return;
    }
    modify_guild_notice req;
    req.content = text;
    Servers::SendMsg(req);
}

// A static handler, so it reaches the editor through inst. On success the page takes the server's
// text, not the typed one; an error other than 1 leaves the editor open without a message.
void gh_notice::OnAnswer(NetSession*, const modify_guild_notice::res& res) {
    switch (res.error) {
        case 0:
            MessageAlert::Show(L("修改成功"));
            if (GuildPage* g = GuildPage::inst) g->SetNoticeText(res.cont);
            if (inst) page::hide(inst);
            Log::info("guild notice now: ", res.cont);
            break;
        case 1: MessageAlert::Show(L("内容不能为空")); break;
        default: break;
    }
}
