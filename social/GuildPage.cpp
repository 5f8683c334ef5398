/*
 * Runs the guild tab: finding, joining, creating, viewing and managing a guild. GuildPage builds
 * every sub-page as a child and LoginInit registers the shared answer handlers before asking for
 * the player's guild state; the answer then shows either the chat home or the guild list. Taps
 * mostly just send a request, and the static handlers change the pages through their single
 * instances when the answer comes. The last guild data is kept in mres, which the settings popup
 * and the join button read, so it has to be filled before they are used.
 */
#include "social/GuildPage.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/AccountLvl.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "social/ChatLines.h"
#include "social/GuildChat.h"
#include "social/GuildIcons.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "social/PagePanel.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;

namespace {

std::string L(std::string_view text) { return LocalLanguage::L(text); }

bool live(const GameObject* o) { return o && o->alive(); }
void set_shown(GameObject* o, bool on) {
    if (live(o)) o->set_active(on);
}
// True only while the page exists and is really on screen: a page that is active itself under a
// hidden parent does not count.
template <typename P>
bool shown_page(P* p) {
    return p && p->alive() && p->game_object()->active_in_hierarchy();
}

engine::ui::Text* plain(GameObject* parent, const char* name, Vec2 size, Vec2 pos, int font = kit::kBodySize) {
    engine::ui::Text* t = widgets::text(parent, name, "", size, pos, font);
    t->set_color(kit::palette::kInk);
    t->set_alignment(engine::ui::Alignment::MiddleLeft);
    return t;
}

void level_icon(engine::ui::Image* image, uint32_t exp) {
    const GameMain* game = GameMain::inst;
    if (!image || !game || game->mAllExpLvlIcon.empty()) return;
    // The trophies are capped at INT32_MAX before the cast, so a larger count does not turn
    // negative.
    const int lvl = AccountLvl::GetRecordByExp(static_cast<int>(std::min<uint32_t>(exp, INT32_MAX)))->lvl;
    const size_t n = game->mAllExpLvlIcon.size();
    // Levels count from 1 and icons from 0, with both ends held in range: with 10 icons, level 3
    // takes index 2, level 12 takes index 9 and level 0 takes index 0.
    image->set_sprite(game->mAllExpLvlIcon[lvl < 1 ? 0 : std::min(size_t(lvl - 1), n - 1)]);
}

void destroy_all(std::vector<GameObject*>& objects) {
    for (GameObject* o : objects)
        if (live(o)) o->world().destroy(o);
    objects.clear();
}

// The detail line of a member or applicant row: crit and trophies, each with its name.
std::string player_detail(uint32_t crit, uint32_t exp) {
    return L("暴击") + " " + std::to_string(crit) + "%   " + L("奖杯") + " " + std::to_string(exp);
}

// The pages over a guild's page take its frame, so that none of it shows around them.
constexpr Vec2 kPageSize{1000, 1480};
constexpr Vec2 kPagePos{0, -30};

// Opens a popup with the guild tab as its opener, or with none when the tab does not exist.
void show_popup(kit::Popup& popup) { kit::open_popup(popup, GuildPage::inst ? GuildPage::inst->game_object() : nullptr); }

// Index 1 with gid 0 means the player's own guild. The answer reaches gh_data::ShowSetData, which
// also opens the guild's page, so this call is more than a silent refresh.
void ask_own_guild() {
    guild_normal_data req;
    req.guild_index = 1;
    req.gid = 0;
    Servers::SendMsg(req);
}

// Gold, silver and bronze for the first ranks and a dull tone as the fourth, picked by
// guild::medal_of in gh_data_item::SetData.
constexpr engine::ui::Color kMedals[4] = {
    {1.0f, 0.81f, 0.24f, 1}, {0.75f, 0.78f, 0.82f, 1}, {0.8f, 0.52f, 0.3f, 1}, {0.6f, 0.55f, 0.5f, 1}};

}  // namespace

// ---- rules ----

namespace guild {

// Moves the typed minimum one step down (left) or up. Going down stops at 0: with the 100 on the
// buttons, 250 becomes 150 and 60 becomes 0. Going up stops at the largest int32 value.
std::optional<int32_t> step_exp(const std::string& text, bool left) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be one number: an empty text, \"12a\" or a value beyond int32 gives
    // nullopt.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (left) return v <= kExpStep ? 0 : v - kExpStep;
    // The limit is tested by subtracting the step from the maximum, because adding first could
    // overflow.
    return v > std::numeric_limits<int32_t>::max() - kExpStep ? std::numeric_limits<int32_t>::max() : v + kExpStep;
}

// An empty field counts as 0, so no minimum has to be typed. Text with a minus sign, other stray
// characters or a value beyond uint32 gives nullopt, and the callers then send nothing.
std::optional<uint32_t> exp_value(const std::string& text) {
    if (text.empty()) return 0u;
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Error 0 has two meanings: type 1 says that the application was sent, type 0 that the player
// joined at once. An unknown code or type gives an empty text, which show_text drops.
std::string apply_text(const apply_guild::res& res) {
    switch (res.error) {
        case 0: return res.type == 1 ? L("申请发送成功") : res.type == 0 ? L("您已成功加入") : std::string();
        case 1: return L("公会已解散");
        case 2: return L("公会人数已满");
        case 3: return L("请先退出当前公会");
        case 4: return L("此公会申请列表已满");
        case 5: return L("请勿重复申请");
        case 6: return L("经验未达要求");
        default: return {};
    }
}

// Texts for the answers to accepting or refusing an applicant. Codes 3 to 6 have none here,
// because gh_applyfor::OnAnswer reacts to them by asking for fresh data.
std::string result_text(uint32_t error) {
    switch (error) {
        case 1: return L("权限不够");
        case 2: return L("公会不存在");
        case 7: return L("请勿重复添加");
        case 8: return L("对方已加入其他公会");
        case 9: return L("公会人数已满");
        default: return {};
    }
}

// Code 4, the player is no longer in the guild, has its own text, yet gh_data::OnKick refreshes
// the page for it just as for a success.
std::string kick_text(uint32_t error) {
    switch (error) {
        case 0: return L("踢出成功");
        case 1: return L("未加入公会");
        case 2: return L("权限不够");
        case 3: return L("公会信息错误");
        case 4: return L("当前玩家已不在公会");
        case 5: return L("请自行退出");
        default: return {};
    }
}

std::string create_text(uint32_t error) {
    switch (error) {
        case 0: return L("创建成功");
        case 1: return L("请先退出当前公会");
        case 2: return L("公会数量已达上限");
        case 3: return L("名字重复");
        case 4: return L("钻石不够");
        default: return {};
    }
}

// Texts for the settings answer. A nonzero code leaves the settings popup open, so the input can
// be sent again.
std::string mgr_text(uint32_t error) {
    switch (error) {
        case 0: return L("保存成功");
        case 1: return L("未加入公会");
        case 2: return L("没有操作权限");
        case 3: return L("公会不存在");
        default: return {};
    }
}

}  // namespace guild

namespace {
// Lets the text functions return an empty string for codes that need no message.
void show_text(const std::string& text) {
    if (!text.empty()) MessageAlert::Show(text);
}
}  // namespace

// ---- guild rows ----

void gh_lisetItem::SetData(uint64_t gid, uint32_t iconid, const std::string& nick, uint32_t pcount) {
    // The id is stored in the row and read when the row is tapped, so a reused row opens the guild
    // it shows now.
    Cur_gid = gid;
    guild_icons::show(fSrite, sSrite, iconid);
    if (row.title) row.title->set_text(nick);
    if (row.detail) row.detail->set_text(std::to_string(pcount) + guild::kMembersMax);
    game_object()->set_active(true);
}

// Makes all rows once, hidden; SetList later fills and shows as many as it needs. Rows lie 104
// apart: with top 440 the second one is at 336.
void GuildRows::Build(GameObject* parent, float top) {
    for (size_t i = 0; i < items.size(); ++i) {
        kit::ListRow r = kit::list_row(parent, "item" + std::to_string(i), {900, 96}, {0, top - float(i) * 104}, "", "guild");
        auto* item = r.root->add_component<gh_lisetItem>();
        item->row = r;
        // The guild's own icon over the row's icon place.
        r.icon->set_color({1, 1, 1, 0});
        item->fSrite = widgets::image(r.icon->game_object(), "fSrite", {72, 72});
        item->sSrite = widgets::image(item->fSrite->game_object(), "sSrite", {54, 54});
        // The member count after its icon.
        if (auto* at = r.detail->game_object()->get_component<engine::ui::RectTransform>()) {
            const Vec2 pos = at->anchored_position();
            // The left edge of the detail text. The icon, 34 wide, is centred 17 to its right, and
            // the text then moves by 42, which leaves a gap of 8 between them.
            const float left = pos.x - at->size_delta().x / 2;
            engine::ui::Image* members = widgets::image(r.root, "members_icon", {34, 34}, {left + 17, pos.y});
            members->set_sprite(r.root->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("community")));
            members->set_preserve_aspect(true);
            members->set_raycast_target(false);
            at->set_anchored_position({pos.x + 42, pos.y});
        }
        item->button = r.root->add_component<engine::ui::Button>();
        item->button->set_target_graphic(r.background);
        // The listener keeps the row, not an id, since the row has no guild yet when it is built.
        item->button->on_click().add_listener([item] { GuildPage::OpenGuild(item->Cur_gid); });
        kit::label(r.trailing, "look", "查看", {140, 60}, {}, kit::kSmallSize)->set_color(kit::palette::kLeaf);
        r.root->set_active(false);
        items[i] = item;
    }
}

// Shows one row per guild and hides the rest, so a shorter answer leaves no rows of the previous
// one. Both answer types carry the same parallel arrays, hence the template.
template <typename List>
void GuildRows::SetList(const List& res) {
    // The arrays are indexed together, so the shortest one sets the count, as does the number of
    // rows: 20 ids with 19 names give at most 19 rows.
    const size_t n = std::min({res.gids.size(), res.iconids.size(), res.nick.size(), res.pcount.size(), items.size()});
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        if (i < n) items[i]->SetData(res.gids[i], res.iconids[i], res.nick[i], res.pcount[i]);
        else items[i]->game_object()->set_active(false);
    }
}
// The template's body is in this file, so the list types it serves are instantiated here.
template void GuildRows::SetList(const rand_get_guilds&);
template void GuildRows::SetList(const seek_guild::get_guilds&);

// Looks at each row's own active flag, so the count holds even while the page around the rows is
// hidden.
size_t GuildRows::shown() const {
    size_t n = 0;
    for (const gh_lisetItem* i : items) n += i && i->game_object()->active_self() ? 1 : 0;
    return n;
}

// ---- member rows ----

void gh_data_item::SetData(size_t index, const Players_item& item, bool needOnclick) {
    // The whole record is kept because a later tap needs its pid. The index counts from 0 and the
    // rank shown from 1, so index 0 reads as rank 1.
    mItem = item;
    if (pm) pm->set_text(std::to_string(index + 1));
    if (row.title) row.title->set_text(item.nick);
    if (row.detail) row.detail->set_text(player_detail(item.crit, item.exp));
    level_icon(mImg, item.exp);
    if (mPmIcon) mPmIcon->set_color(kMedals[guild::medal_of(index)]);
    // Tells OnRowTap whether the viewer may manage members; setPlayers gives all rows of one list
    // the same value.
    mNeedOnclick = needOnclick;
}

// ---- a guild's page ----

template <typename T>
void gh_data_base<T>::BuildBase(const char* title, int sort_order) {
    // Builds what the own guild's page and another guild's page share. Each derived awake must
    // call it before adding its own buttons, since they go into panel.content.
    GameObject* root = this->game_object();
    popup = kit::make_popup(root, sort_order);
    // Its title stays below the top bar's more button.
    panel = social_ui::page_panel(root, title, {1000, 1480}, {0, -30});
    GameObject* c = panel.content;
    fSprite = widgets::image(c, "fSprite", {140, 140}, {-380, 560});
    sSprite = widgets::image(fSprite->game_object(), "sSprite", {100, 100});
    mNick = plain(c, "mNick", {560, 60}, {40, 600});
    mID = plain(c, "mID", {300, 44}, {-40, 530}, kit::kSmallSize);
    kit::label(c, "members_icon", "成员", {120, 44}, {190, 530}, kit::kSmallSize);
    mOnlineP = plain(c, "mOnlineP", {120, 44}, {320, 530}, kit::kSmallSize);
    mDesc = plain(c, "mDesc", {880, 150}, {0, 400}, kit::kSmallSize);
    mDesc->set_alignment(engine::ui::Alignment::UpperLeft);
    mContent = widgets::rect(c, "mContent", {920, 760}, {0, -60});
}

// Turns the answer's parallel arrays into one record per member. The shortest array sets the
// length, so a short one drops the last members instead of being read past its end.
template <typename T>
std::vector<Players_item> gh_data_base<T>::MembersOf(const guild_normal_data::res& res) {
    std::vector<Players_item> members;
    const size_t n = std::min({res.p_nick.size(), res.p_crit.size(), res.p_exp.size(), res.isonline.size(), res.pids.size()});
    for (size_t i = 0; i < n; ++i) members.push_back({res.p_nick[i], res.p_exp[i], res.p_crit[i], res.isonline[i], res.pids[i]});
    return members;
}

// Rebuilds the rows from nothing on each call. The old row objects are destroyed before the list
// is cleared, as the list is what finds them.
template <typename T>
void gh_data_base<T>::setPlayers(const std::vector<Players_item>& members, bool isboss) {
    for (gh_data_item* row : itemData)
        if (row && row->alive()) row->world().destroy(row->game_object());
    itemData.clear();
    Log::info("items Count", members.size());
    // The page shows the first rows that fit; the list is the server's order.
    constexpr size_t kShown = 8;
    for (size_t i = 0; i < members.size() && i < kShown; ++i) {
        // The first row sits at 340 and each next one 96 lower, so the eighth is at -332.
        kit::ListRow r = kit::list_row(mContent, "item" + std::to_string(i), {900, 90}, {0, 340 - float(i) * 96}, "", "trophy");
        auto* row = r.root->add_component<gh_data_item>();
        row->row = r;
        // The rank medal with its number over the row's icon place; the level icon at the right.
        r.icon->set_color({1, 1, 1, 0});
        row->mPmIcon = widgets::image(r.icon->game_object(), "mPmIcon", {64, 64});
        row->pm = kit::label(row->mPmIcon->game_object(), "pm", "", {64, 50}, {}, kit::kSmallSize, false);
        row->mImg = widgets::image(r.trailing, "mImg", {70, 70}, {80, 0});
        row->mTipPoint = widgets::rect(r.root, "mTipPoint", {1, 1}, {230, 0});
        auto* tap = r.root->add_component<engine::ui::Button>();
        tap->set_target_graphic(r.background);
        row->SetData(i, members[i], isboss);
        // Only the own guild's page reacts to a tap on a member; on another guild's page the same
        // row does nothing. The listener can hold the plain row pointer because the button sits on
        // the same object.
        if constexpr (std::is_same_v<T, gh_data>) {
            tap->on_click().add_listener([row] {
                if (gh_data* d = gh_data::inst) d->OnRowTap(row);
            });
        }
        itemData.push_back(row);
    }
}

// Fills what both guild pages show and keeps the answer in mres, where the join button finds the
// guild's id and the settings popup its starting values.
template <typename T>
void gh_data_base<T>::FillCommon(const guild_normal_data::res& res) {
    mres = res;
    // Rows offer removal only on the own guild's page and only when the viewer is its president.
    setPlayers(MembersOf(res), std::is_same_v<T, gh_data> && res.president == 1);
    if (mDesc) mDesc->set_text(res.desc);
    if (mNick) mNick->set_text(res.nick);
    if (mID) mID->set_text("ID " + std::to_string(res.g_id));
    guild_icons::show(fSprite, sSprite, res.iconid);
}

// The member definitions are in this file, so both pages that use the base are instantiated here.
template class gh_data_base<gh_data>;
template class gh_data_base<gh_data_second>;

void gh_data::awake() {
    engine::SingleInstance<gh_data>::awake();
    BuildBase("公会详情", 40);
    GameObject* c = panel.content;
    // Two rows of two, so that every label fits on one line, then the leave button.
    const float y = -400;
    btn_sousuo = kit::labelled_button(c, "btn_sousuo", "搜索公会", {420, 90}, {-220, y}, kit::Tone::Info, "search").button;
    btn_joinList = kit::labelled_button(c, "btn_joinList", "申请列表", {420, 90}, {220, y}, kit::Tone::Info, "community").button;
    redPoint3 = kit::red_point(btn_joinList->game_object(), "redPoint3", 36);
    redPoint3.show(false);
    btn_set = kit::labelled_button(c, "btn_set", "设置", {420, 90}, {-220, y - 105}, kit::Tone::Info, "settings").button;
    btn_ModifyDesc = kit::labelled_button(c, "btn_ModifyDesc", "修改公告", {420, 90}, {220, y - 105}, kit::Tone::Info, "notice").button;
    btn_exit = kit::labelled_button(c, "btn_exit", "退出公会", {360, 100}, {0, y - 215}, kit::Tone::Inert, "back").button;

    // The leave confirmation, over the whole page: a dim that darkens the page and takes its taps, then the box.
    mTip = widgets::stretch(game_object(), "mTip");
    GameObject* dim = widgets::image(mTip, "dim", {}, {}, kit::palette::kDim)->game_object();
    if (auto* r = dim->get_component<engine::ui::RectTransform>()) {
        r->set_anchors({0, 0}, {1, 1});
        r->set_size_delta({0, 0});
    }
    dim->add_component<engine::ui::Button>();
    GameObject* box = widgets::image(mTip, "bg", {760, 360}, {0, -30}, kit::palette::kCream)->game_object();
    kit::label(box, "text", "确定退出公会吗？", {680, 100}, {0, 80});
    btn_tip_Cancle = kit::labelled_button(box, "btn_tip_Cancle", "取消", {260, 100}, {-170, -80}, kit::Tone::Info).button;
    btn_tip_Sure = kit::labelled_button(box, "btn_tip_Sure", "确定", {260, 100}, {170, -80}, kit::Tone::Action).button;
    mTip->set_active(false);
    // The remove-member popup, placed beside the row it is open for.
    mTipExit = widgets::rect(mContent, "mTipExit", {220, 90}, {});
    btn_kick = kit::labelled_button(mTipExit, "btn_kick", "踢出", {220, 90}, {}, kit::Tone::Action).button;
    mTipExit->set_active(false);

    btn_sousuo->on_click().add_listener([] {
        if (gh_seek* s = gh_seek::inst) show_popup(s->popup);
    });
    btn_joinList->on_click().add_listener([] {
        // Opening the applicant list settles all three red points at once.
        if (GuildPage* g = GuildPage::inst) g->ShowRedPoints(false, false, false);
        Servers::SendMsg<get_applylist_req>();
    });
    btn_set->on_click().add_listener([this] {
        // Hands over the guild data that FillCommon stored last, so the settings open without
        // another request.
        if (gh_mgr* m = gh_mgr::inst) m->Open(mres);
    });
    btn_ModifyDesc->on_click().add_listener([] {
        if (gh_notice* n = gh_notice::inst) kit::open_popup(n->popup, gh_data::inst->game_object());
    });
    btn_exit->on_click().add_listener([this] { mTip->set_active(true); });
    btn_tip_Cancle->on_click().add_listener([this] { mTip->set_active(false); });
    // Sends the request only; the question stays open until OnLeave hears that it worked.
    btn_tip_Sure->on_click().add_listener([] { Servers::SendMsg<guild_leave_req>(); });
    btn_kick->on_click().add_listener([this] {
        // A pid of 0 means that no member has been chosen, so nothing is sent.
        if (mKickPid == 0) return;
        kick_out req;
        req.pid = mKickPid;
        Servers::SendMsg(req);
    });
    // These handlers are static and look the page up through inst when an answer arrives.
    NetSession::On<guild_leave_res>(&gh_data::OnLeave);
    NetSession::On<get_applylist_res>(&gh_data::OnApplyList);
    NetSession::On<kick_out::res>(&gh_data::OnKick);
}

// Showing the page again closes a leave question or a remove popup left open earlier.
void gh_data::on_enable() {
    set_shown(mTip, false);
    set_shown(mTipExit, false);
}

// Shows the player's own guild. Only the president gets the notice, settings and applicant
// buttons, while everyone can leave. The popup opens last, once all of it is filled.
void gh_data::ShowSetData(const guild_normal_data::res& res) {
    FillCommon(res);
    // Only members whose flag is exactly 1 count as online; the total goes to the chat home's
    // header, while this page shows the member count.
    uint32_t online = 0;
    for (uint32_t o : res.isonline) online += o == 1 ? 1 : 0;
    if (gh_conversation* home = gh_conversation::inst) home->SetOnline(online);
    if (mOnlineP) mOnlineP->set_text(std::to_string(MembersOf(res).size()) + guild::kMembersMax);
    const bool boss = res.president == 1;
    set_shown(btn_ModifyDesc->game_object(), boss);
    set_shown(btn_set->game_object(), boss);
    set_shown(btn_joinList->game_object(), boss);
    set_shown(btn_exit->game_object(), true);
    show_popup(popup);
}

// Opens the remove popup beside the tapped row. A second tap on the same row closes it, and a tap
// on another row moves it there. Rows the viewer may not act on are ignored, which leaves an open
// popup as it is.
void gh_data::OnRowTap(gh_data_item* row) {
    if (!row || !guild::may_kick(row->mNeedOnclick, row->mItem.pid, UILogin::loginRes.pid)) return;
    if (mTipExit->active_self()) {
        mTipExit->set_active(false);
        // The popup was open for this very member, so closing it is all this tap does.
        if (mKickPid == row->mItem.pid) return;
    }
    if (auto* r = mTipExit->get_component<engine::ui::RectTransform>()) {
        const auto* rr = row->game_object()->get_component<engine::ui::RectTransform>();
        const auto* point = row->mTipPoint ? row->mTipPoint->get_component<engine::ui::RectTransform>() : nullptr;
        const Vec2 at = rr ? rr->anchored_position() : Vec2{};
        // At the row's popup point, between its text and its level icon.
        const Vec2 offset = point ? point->anchored_position() : Vec2{};
        // The row's position plus the offset of its popup point: for the second row, at y 244, the
        // popup goes to x 230, y 244.
        r->set_anchored_position({at.x + offset.x, at.y + offset.y});
    }
    // Over the rows, which are made after it.
    mTipExit->set_as_last_sibling();
    mTipExit->set_active(true);
    mKickPid = row->mItem.pid;
    Log::info("kick popup for ", mKickPid, " by ", UILogin::loginRes.pid);
}

// A refused request changes nothing on screen. On success the old guild's chat is emptied, the
// question and the page close, and the tab goes back to the guild list.
void gh_data::OnLeave(NetSession*, const guild_leave_res& res) {
    if (res.error != 0) return;
    MessageAlert::Show(L("退出成功"));
    if (gh_conversation* home = gh_conversation::inst) home->mDestroyObjs();
    if (gh_data* d = inst) {
        set_shown(d->mTip, false);
        page::hide(d);
    }
    if (GuildPage* g = GuildPage::inst) g->ShowHome(false);
    Log::info("guild: left");
}

void gh_data::OnKick(NetSession*, const kick_out::res& res) {
    // The popup closes whatever the answer is, as the member it was open for may be gone.
    if (gh_data* d = inst) set_shown(d->mTipExit, false);
    show_text(guild::kick_text(res.error));
    // After a removal, and after code 4 where the member had already left, the rows are out of
    // date and the guild is asked for again.
    if (res.error == 0 || res.error == 4) ask_own_guild();
}

// The list opens only from here, through SetData, so a viewer without the right gets a message
// instead of an empty popup.
void gh_data::OnApplyList(NetSession*, const get_applylist_res& res) {
    Log::info("查看申请列表", res.error);
    switch (res.error) {
        case 0:
            if (gh_applyfor* a = gh_applyfor::inst) a->SetData(res);
            break;
        case 1: MessageAlert::Show(L("权限不够")); break;
        case 2: MessageAlert::Show(L("公会不存在")); break;
        default: break;
    }
}

void gh_data_second::awake() {
    engine::SingleInstance<gh_data_second>::awake();
    // Sort order 41 is one above the own guild's page.
    BuildBase("公会详情", 41);
    GameObject* c = panel.content;
    kit::label(c, "need_label", "最低奖杯", {260, 50}, {-200, -480}, kit::kSmallSize);
    need_exp = plain(c, "need_exp", {200, 50}, {20, -480});
    btn_join = kit::labelled_button(c, "btn_join", "申请加入", {360, 100}, {0, -600}, kit::Tone::Action, "plus").button;
    btn_join->on_click().add_listener([this] {
        // mres is filled by ShowSetData; an id of 0 means that there is no guild to apply to, so
        // nothing is sent.
        if (mres.g_id == 0) {
            Log::info("公会id = 0");
            return;
        }
        apply_guild req;
        req.gid = mres.g_id;
        Servers::SendMsg(req);
    });
}

void gh_data_second::ShowSetData(const guild_normal_data::res& res) {
    Log::info("show guild data");
    FillCommon(res);
    // Uses the count the answer carries, unlike the own guild's page, which counts the member
    // records.
    if (mOnlineP) mOnlineP->set_text(std::to_string(res.pcount) + guild::kMembersMax);
    // A player who already has a guild can look at this one but gets no join button.
    set_shown(btn_join->game_object(), res.haveguild != 1);
    if (need_exp) need_exp->set_text(std::to_string(res.need_exp));
    // The guild's pages draw in the order of the tab's tree: in front of the search page whose row opened it.
    game_object()->set_as_last_sibling();
    show_popup(popup);
}

// ---- settings and creation ----

template <typename T>
void gh_settings_base<T>::BuildFields(const char* title, float height, float top, int sort_order) {
    // Builds the fields that the settings and the creation popup share. Their heights all hang on
    // top: with 360 the trophy field lies at -190, with 380 at -170, and each popup places its own
    // extra fields around them.
    GameObject* root = this->game_object();
    popup = kit::make_popup(root, sort_order);
    panel = social_ui::page_panel(root, title, {960, height});
    GameObject* c = panel.content;
    mBg = widgets::image(c, "mBg", {130, 130}, {-340, top});
    mIcon = widgets::image(mBg->game_object(), "mIcon", {96, 96});
    btn_SelectIcon = kit::labelled_button(c, "btn_SelectIcon", "选择图标", {280, 90}, {-100, top}, kit::Tone::Info, "page").button;
    kit::label(c, "desc_label", "公会公告", {300, 46}, {-280, top - 110}, kit::kSmallSize);
    mDesc = social_ui::input_field(c, "mDesc", {820, 160}, {0, top - 210}, guild::kMaxDescChars);
    mDesc->set_line_type(engine::ui::LineType::MultiLine);
    kit::label(c, "type_label", "加入方式", {300, 46}, {-280, top - 330}, kit::kSmallSize);
    btn_typeL = kit::labelled_button(c, "btn_typeL", "<", {90, 80}, {-220, top - 400}, kit::Tone::Info).button;
    mTypeText = kit::label(c, "mTypeText", "自由加入", {300, 60}, {0, top - 400});
    btn_typeR = kit::labelled_button(c, "btn_typeR", ">", {90, 80}, {220, top - 400}, kit::Tone::Info).button;
    kit::label(c, "exp_label", "最低奖杯", {300, 46}, {-280, top - 480}, kit::kSmallSize);
    btn_ExpL = kit::labelled_button(c, "btn_ExpL", "-100", {130, 80}, {-240, top - 550}, kit::Tone::Info).button;
    mInputExp = social_ui::input_field(c, "mInputExp", {260, 80}, {0, top - 550}, guild::kMaxExpDigits);
    mInputExp->set_content_type(engine::ui::ContentType::IntegerNumber);
    btn_ExpR = kit::labelled_button(c, "btn_ExpR", "+100", {130, 80}, {240, top - 550}, kit::Tone::Info).button;
    // There are just two ways to join, so the arrows choose one directly instead of stepping: left
    // is 0, free to join, and right is 1, joining after approval.
    btn_typeL->on_click().add_listener([this] { SetType(0); });
    btn_typeR->on_click().add_listener([this] { SetType(1); });
    btn_ExpL->on_click().add_listener([this] { Resize_exp(true); });
    btn_ExpR->on_click().add_listener([this] { Resize_exp(false); });
    btn_SelectIcon->on_click().add_listener([this] {
        // Both popups share one icon panel, so the opener passes in what to do with the chosen id.
        if (gh_selecticon* s = gh_selecticon::inst) s->Open(this->game_object(), [this](uint32_t id) { ShowIcon(id); });
    });
    // Draws the icon the popup starts with, so the picture matches the id that would be sent.
    ShowIcon(mIconId);
}

template <typename T>
void gh_settings_base<T>::SetType(uint32_t type) {
    // The value is stored even when the text cannot be updated, since OnSave and CreateGuild send
    // mtype and not the label.
    mtype = type;
    if (mTypeText)
        if (ModifyLanguage* m = ModifyLanguage::get(mTypeText->game_object())) m->SetLG(type == 0 ? "自由加入" : "需要审批");
}

template <typename T>
void gh_settings_base<T>::Resize_exp(bool isLeft) {
    // The empty field is caught first because step_exp would reject it without a word, and the
    // player would not learn why the button does nothing.
    if (!mInputExp) return;
    if (mInputExp->text().empty()) {
        MessageAlert::Show(L("请输入一个值"));
        return;
    }
    // Text that is not a whole number stays as typed.
    if (const auto v = guild::step_exp(mInputExp->text(), isLeft)) mInputExp->set_text(std::to_string(*v));
}

template <typename T>
void gh_settings_base<T>::ShowIcon(uint32_t id) {
    // This id is what gets sent, so the picture and the id are changed together here and nowhere
    // else in these popups.
    mIconId = id;
    guild_icons::show(mBg, mIcon, id);
}

// Instantiates the shared fields for the two popups that use them.
template class gh_settings_base<gh_mgr>;
template class gh_settings_base<gh_create>;

void gh_mgr::awake() {
    engine::SingleInstance<gh_mgr>::awake();
    // Top 360 leaves room above the fields for the guild's name, which is shown here but cannot be
    // edited.
    BuildFields("公会设置", 1200, 360, 50);
    mGuildName = plain(panel.content, "mGuildName", {600, 60}, {0, 468});
    mGuildName->set_alignment(engine::ui::Alignment::MiddleCenter);
    btn_Save = kit::labelled_button(panel.content, "btn_Save", "保存", {360, 110}, {0, -420}, kit::Tone::Action, "settings").button;
    btn_Save->on_click().add_listener([this] { OnSave(); });
    NetSession::On<mgr_req::res>(&gh_mgr::OnAnswer);
}

// Fills the name, notice, icon and minimum before the popup opens. It takes the guild data by
// reference and copies what it needs into the fields.
void gh_mgr::Open(const guild_normal_data::res& res) {
    if (mGuildName) mGuildName->set_text(res.nick);
    // Filled from the guild's last data, so that saving keeps what was not changed.
    if (guild_icons::valid(res.iconid)) {
        // Reached only for a valid icon id; otherwise the icon shown before stays. The icon
        // panel's selection is moved along with it.
        ShowIcon(res.iconid);
        gh_selecticon::mSelectItemId = res.iconid;
    }
    if (mDesc) mDesc->set_text(chat::clip_chars(res.desc, guild::kMaxDescChars));
    if (mInputExp) mInputExp->set_text(std::to_string(res.need_exp));
    show_popup(popup);
}

// Checks the notice and the minimum before anything is sent. A missing notice brings a message,
// while a minimum that is no valid number just ends the call.
void gh_mgr::OnSave() {
    if (!mDesc || mDesc->text().empty()) {
        MessageAlert::Show(L("请输入描述"));
        return;
    }
    const auto exp = guild::exp_value(mInputExp ? mInputExp->text() : std::string());
    if (!exp) return;
    mgr_req req;
    req.icon_id = mIconId;
    // Cut to the limit here as well, so the length sent does not rest on the input field alone.
    req.desc = chat::clip_chars(mDesc->text(), guild::kMaxDescChars);
    req.type = mtype;
    req.least_exp = *exp;
    Servers::SendMsg(req);
}

// Applies the icon and notice the server confirmed rather than the typed ones, to the chat home's
// header and the guild's page.
void gh_mgr::OnAnswer(NetSession*, const mgr_req::res& res) {
    show_text(guild::mgr_text(res.error));
    if (res.error != 0) return;
    if (gh_conversation* home = gh_conversation::inst) home->SetIcon(res.c_iconid);
    if (gh_data* d = gh_data::inst) {
        guild_icons::show(d->fSprite, d->sSprite, res.c_iconid);
        if (d->mDesc) d->mDesc->set_text(res.desc);
        // The stored data is changed along with the picture, so that opening the settings again
        // fills in the new icon and notice without a new request.
        d->mres.iconid = res.c_iconid;
        d->mres.desc = res.desc;
    }
    if (inst) page::hide(inst);
}

void gh_create::awake() {
    engine::SingleInstance<gh_create>::awake();
    // The taller frame and top 380 leave room for the name's label at 560 and its field at 490.
    BuildFields("创建公会", 1360, 380, 50);
    kit::label(panel.content, "name_label", "公会名字", {300, 46}, {-280, 560}, kit::kSmallSize);
    mName = social_ui::input_field(panel.content, "mName", {820, 90}, {0, 490}, guild::kMaxNameChars);
    btn_Create = kit::labelled_button(panel.content, "btn_Create", "创建公会", {420, 110}, {0, -500}, kit::Tone::Reward, "gem").button;
    btn_Create->on_click().add_listener([this] { CreateGuild(); });
    NetSession::On<create_guild_req::res>(&gh_create::OnAnswer);
}

// Each opening starts with an empty notice and a minimum of 0.
void gh_create::on_enable() {
    if (mDesc) mDesc->set_text("");
    if (mInputExp) mInputExp->set_text("0");
}

// Name and notice are cut to their limits first and checked afterwards, so the checked text is the
// text sent. The name is checked first, so with both missing the player is asked for the name.
void gh_create::CreateGuild() {
    const std::string name = mName ? chat::clip_chars(mName->text(), guild::kMaxNameChars) : std::string();
    const std::string desc = mDesc ? chat::clip_chars(mDesc->text(), guild::kMaxDescChars) : std::string();
    if (name.empty()) {
        MessageAlert::Show(L("请输入名字"));
        return;
    }
    if (desc.empty()) {
        MessageAlert::Show(L("请输入公会描述"));
        return;
    }
    // An empty minimum is sent as 0; text that is no valid number ends the call without a message.
    const auto exp = guild::exp_value(mInputExp ? mInputExp->text() : std::string());
    if (!exp) return;
    create_guild_req req;
    req.nick = name;
    req.iconid = mIconId;
    req.desc = desc;
    req.type = mtype;
    req.least_exp = *exp;
    Servers::SendMsg(req);
    Log::info("send msg 288");
}

// On an error the popup stays open with its input. On success it closes, the header is filled from
// the answer and only then does the chat home replace the guild list.
void gh_create::OnAnswer(NetSession*, const create_guild_req::res& res) {
    show_text(guild::create_text(res.error));
    if (res.error != 0) return;
    if (inst) page::hide(inst);
    if (gh_conversation* home = gh_conversation::inst) home->setData(res);
    if (GuildPage* g = GuildPage::inst) g->ShowHome(true);
    // The answer carries the player's diamonds after the creation, so the display is set to that
    // value instead of having a price subtracted.
    if (UIselectbtns* tabs = UIselectbtns::inst) tabs->RefreshDiamonds(wallet::Set{res.diamonds});
    Log::info("guild: created ", res.nick);
}

// ---- the icon panel ----

void gh_selecticon::awake() {
    engine::SingleInstance<gh_selecticon>::awake();
    // Sort order 58 keeps the panel above the settings and creation popups, both at 50, from which
    // it is opened.
    popup = kit::make_popup(game_object(), 58);
    kit::Panel panel = social_ui::page_panel(game_object(), "选择图标", {860, 620});
    for (uint32_t id = 1; id <= guild_icons::kCount; ++id) {
        // Four icons per row, 200 apart. Id 1 lands at x -300, y 110, and id 6 at x -100, y -90.
        // The row is found by whole-number division before the conversion to float.
        const float x = -300 + float((id - 1) % 4) * 200;
        const float y = 110 - float((id - 1) / 4) * 200;
        engine::ui::Image* bg = widgets::image(panel.content, "item" + std::to_string(id), {160, 160}, {x, y});
        engine::ui::Image* emblem = widgets::image(bg->game_object(), "emblem", {110, 110});
        guild_icons::show(bg, emblem, id);
        auto* b = bg->game_object()->add_component<engine::ui::Button>();
        b->set_target_graphic(bg);
        // The id is captured by value, as the loop goes on changing its own.
        b->on_click().add_listener([this, id] { Pick(id); });
        items.push_back(b);
    }
}

// Replaces the previous receiver, so a choice goes to the popup that opened the panel last.
void gh_selecticon::Open(const GameObject* opener, std::function<void(uint32_t)> take) {
    mFor = std::move(take);
    kit::open_popup(popup, opener);
}

// Gives the id to the opener, remembers it as the selection and closes the panel; there is no
// separate confirm step.
void gh_selecticon::Pick(uint32_t id) {
    if (mFor) mFor(id);
    mSelectItemId = id;
    page::hide(this);
}

// ---- lists ----

void gh_list::awake() {
    engine::SingleInstance<gh_list>::awake();
    kit::Panel panel = kit::panel(game_object(), "panel", "公会列表", {1040, 1440}, {0, -20}, {.closable = false});
    GameObject* c = panel.content;
    mSeekGuild = social_ui::input_field(c, "mSeekGuild", {600, 90}, {-180, 560}, guild::kMaxSearchChars);
    btn_Seek = kit::labelled_button(c, "btn_Seek", "搜索", {260, 90}, {300, 560}, kit::Tone::Info, "search").button;
    // The rows start empty and hidden and are filled when the answer to on_enable's request
    // arrives.
    rows.Build(c, 440);
    btn_Create = kit::labelled_button(c, "btn_Create", "创建公会", {440, 110}, {0, -600}, kit::Tone::Action, "plus").button;
    btn_Seek->on_click().add_listener([this] { GuildPage::Seek(mSeekGuild); });
    btn_Create->on_click().add_listener([] {
        if (gh_create* cr = gh_create::inst) show_popup(cr->popup);
    });
}

// Every showing asks for a new set of guilds, so results of an earlier search do not stay. OnList
// fills the rows.
void gh_list::on_enable() { Servers::SendMsg<rand_get_guilds_req>(); }

void gh_seek::awake() {
    engine::SingleInstance<gh_seek>::awake();
    // Sort order 45 puts the search above the own guild's page, which opens it.
    popup = kit::make_popup(game_object(), 45);
    kit::Panel panel = social_ui::page_panel(game_object(), "搜索公会", kPageSize, kPagePos);
    GameObject* c = panel.content;
    mSeekGuild = social_ui::input_field(c, "mSeekGuild", {600, 90}, {-170, 560}, guild::kMaxSearchChars);
    btn_Seek = kit::labelled_button(c, "btn_Seek", "搜索", {260, 90}, {290, 560}, kit::Tone::Info, "search").button;
    rows.Build(c, 430);
    btn_Seek->on_click().add_listener([this] { GuildPage::Seek(mSeekGuild); });
}

// Asks for guilds before anything is typed, so the page has rows to offer from the start.
void gh_seek::on_enable() { Servers::SendMsg<rand_get_guilds_req>(); }

// ---- applications ----

void gh_applyfor::awake() {
    engine::SingleInstance<gh_applyfor>::awake();
    popup = kit::make_popup(game_object(), 46);
    kit::Panel panel = social_ui::page_panel(game_object(), "申请列表", kPageSize, kPagePos);
    mContent = widgets::rect(panel.content, "mContent", {920, 1000}, {0, 100});
    btn_Clear = kit::labelled_button(panel.content, "btn_Clear", "清空列表", {360, 100}, {0, -560}, kit::Tone::Inert, "back").button;
    btn_Clear->on_click().add_listener([] {
        apply_result req;
        // Clearing the list names no applicant, so pid is left unset.
        req.type = apply_result::clear_all;
        Servers::SendMsg(req);
    });
    NetSession::On<apply_result::res>(&gh_applyfor::OnAnswer);
}

// Rebuilds the applicant rows and opens the popup, so it serves both the first opening and a
// refresh while the list is open.
void gh_applyfor::SetData(const get_applylist_res& res) {
    destroy_all(mObjs);
    const size_t n = std::min({res.p_nick.size(), res.p_crit.size(), res.p_exp.size(), res.p_pids.size()});
    constexpr size_t kShown = 10;
    // At most ten applicants get a row, from 450 downwards in steps of 104; n, which is logged
    // below, is the full count.
    for (size_t i = 0; i < n && i < kShown; ++i) {
        kit::ListRow r = kit::list_row(mContent, "apply" + std::to_string(i), {900, 96}, {0, 450 - float(i) * 104}, "", "member");
        if (r.title) r.title->set_text(res.p_nick[i]);
        r.icon->set_color({1, 1, 1, 0});
        engine::ui::Image* lvl = widgets::image(r.icon->game_object(), "ExpIcon", {70, 70});
        level_icon(lvl, res.p_exp[i]);
        if (r.detail) r.detail->set_text(player_detail(res.p_crit[i], res.p_exp[i]));
        // Copied out of the answer because the buttons are tapped long after the handler has
        // returned.
        const uint64_t pid = res.p_pids[i];
        auto answer = [pid](uint32_t type) {
            apply_result req;
            req.type = type;
            req.pid = pid;
            Servers::SendMsg(req);
        };
        // Type 2 refuses the applicant and type 1, on the other button, accepts. Neither removes
        // the row itself.
        kit::labelled_button(r.trailing, "btn_left", "拒绝", {120, 72}, {-66, 0}, kit::Tone::Inert)
            .button->on_click()
            .add_listener([answer] { answer(2); });
        kit::labelled_button(r.trailing, "btn_right", "同意", {120, 72}, {66, 0}, kit::Tone::Action)
            .button->on_click()
            .add_listener([answer] { answer(1); });
        mObjs.push_back(r.root);
    }
    show_popup(popup);
    Log::info("guild: ", n, " applications");
}

void gh_applyfor::OnAnswer(NetSession*, const apply_result::res& res) {
    Log::info("guild: application answer ", res.error);
    show_text(guild::result_text(res.error));
    // For codes 3 to 6 the guild and its applicants are both asked for again. The two answers open
    // their pages, and the list, at sort order 46, stays above the guild's page at 40.
    if (res.error >= 3 && res.error <= 6) {
        ask_own_guild();
        Servers::SendMsg<get_applylist_req>();
    }
}

// ---- the tab ----

void GuildPage::awake() {
    engine::SingleInstance<GuildPage>::awake();
    build();
}

// Creates the sub-pages and the red points. The pages come first, because the end of this method
// reads gh_data's red point through its single instance.
void GuildPage::build() {
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 10);
    // The tag only carries the page's type into the lambda; std::type_identity does so without
    // creating a component.
    auto add = [root](const char* name, auto tag, bool shown) {
        using T = typename decltype(tag)::type;
        // Each page covers the screen, so that its popup dim (and its leave question's) covers it too.
        GameObject* o = widgets::stretch(root, name);
        // The object is inactive while its component is added, so that the page is not on screen
        // while it builds itself.
        o->set_active(false);
        o->add_component<T>();
        o->set_active(shown);
    };
    add("gh_conversation", std::type_identity<gh_conversation>{}, false);
    add("gh_list", std::type_identity<gh_list>{}, false);
    add("gh_data", std::type_identity<gh_data>{}, false);
    add("gh_data_second", std::type_identity<gh_data_second>{}, false);
    add("gh_seek", std::type_identity<gh_seek>{}, false);
    add("gh_applyfor", std::type_identity<gh_applyfor>{}, false);
    add("gh_mgr", std::type_identity<gh_mgr>{}, false);
    add("gh_create", std::type_identity<gh_create>{}, false);
    add("gh_notice", std::type_identity<gh_notice>{}, false);
    add("gh_selecticon", std::type_identity<gh_selecticon>{}, false);
    if (UIselectbtns* tabs = UIselectbtns::inst; tabs && tabs->UITeamToggle)
        redPoint1 = kit::red_point(tabs->UITeamToggle->game_object(), "redPoint1", 36);
    else
        redPoint1 = kit::red_point(root, "redPoint1", 36);
    // The first red point hangs on the guild tab's toggle so that it is seen from other tabs;
    // without a toggle it sits on this page.
    redPoint1.show(false);
    // Kept here too, because the chat home's header reads its state from GuildPage when it clears
    // the other two.
    if (gh_data* d = gh_data::inst) redPoint3 = d->redPoint3;
}

// Opening the tab settles its red point and asks for the guild state again, since that may have
// changed while the tab was closed. OnLogin then picks the page.
void GuildPage::on_enable() {
    redPoint1.show(false);
    Servers::SendMsg<login_guild>();
}

// Registers the handlers first and sends the request last, so that its answer finds them in place.
// Init adds the one for guild data.
void GuildPage::LoginInit() {
    NetSession::On<login_guild::res>(&GuildPage::OnLogin);
    NetSession::On<rand_get_guilds>(&GuildPage::OnList);
    NetSession::On<apply_guild::res>(&GuildPage::OnApply);
    NetSession::On<seek_guild::get_guilds>(&GuildPage::OnSeek);
    NetSession::On<guild_applicant_nt>([](NetSession*, guild_applicant_nt) {
        Log::info("有新成员 申请 加入公会");
        // A new applicant raises all three red points, which lead from the tab through the chat
        // home's header to the applicant button.
        if (GuildPage* g = inst) g->ShowRedPoints(true, true, true);
    });
    NetSession::On<guild_joined_nt>([](NetSession*, guild_joined_nt) {
        Log::info("已经加入公会");
        page::hide(gh_data_second::inst);
        // The bubbles go before the new login request, so the home opens without lines from an
        // earlier guild.
        if (gh_conversation* home = gh_conversation::inst) home->mDestroyObjs();
        Servers::SendMsg<login_guild>();
    });
    NetSession::On<guild_removed_nt>([](NetSession*, guild_removed_nt) {
        Log::info("已被公会踢出");
        MessageAlert::Show(L("已被公会踢出"));
        page::hide(gh_data_second::inst);
        // The same steps as after joining: the answer to the login request then says that there is
        // no guild, and the list is shown.
        if (gh_conversation* home = gh_conversation::inst) home->mDestroyObjs();
        Servers::SendMsg<login_guild>();
    });
    if (gh_conversation* home = gh_conversation::inst) home->Init();
    Servers::SendMsg<login_guild>();
}

// The chat home and the guild list exclude each other. Showing the list runs its on_enable, which
// asks for guilds.
void GuildPage::ShowHome(bool home) {
    if (gh_conversation* h = gh_conversation::inst) h->game_object()->set_active(home);
    if (gh_list* l = gh_list::inst) l->game_object()->set_active(!home);
}

// Sets all three at once: the tab's, the header's and the applicant button's. A caller that wants
// to keep one has to pass its present state.
void GuildPage::ShowRedPoints(bool one, bool two, bool three) {
    redPoint1.show(one);
    if (gh_conversation* h = gh_conversation::inst) h->redPoint2.show(two);
    if (gh_data* d = gh_data::inst) d->redPoint3.show(three);
}

// Updates both the shown text and the stored data, so that the settings popup opens with the new
// notice.
void GuildPage::SetNoticeText(const std::string& text) {
    if (gh_data* d = gh_data::inst) {
        if (d->mDesc) d->mDesc->set_text(text);
        d->mres.desc = text;
    }
}

// Serves the search buttons of both the list and the search page; each passes its own field. The
// text may be a name or an id, so it is sent as typed apart from the cut to the limit.
void GuildPage::Seek(engine::ui::InputField* field) {
    const std::string text = field ? chat::clip_chars(field->text(), guild::kMaxSearchChars) : std::string();
    if (text.empty()) {
        MessageAlert::Show(L("请输入公会名称或id"));
        return;
    }
    seek_guild req;
    req.content = text;
    Servers::SendMsg(req);
}

// Asks for another guild by its id; index 2 comes back in the answer and sends it to
// gh_data_second. An id of 0 belongs to no guild and is stopped here.
void GuildPage::OpenGuild(uint64_t gid) {
    if (gid == 0) {
        MessageAlert::Show("error in list");
        return;
    }
    guild_normal_data req;
    req.guild_index = 2;
    req.gid = gid;
    Servers::SendMsg(req);
}

// Code 0 fills and shows the chat home through Login_set; codes 1 and 2 both end at the guild
// list, the second with a message.
void GuildPage::OnLogin(NetSession*, const login_guild::res& res) {
    switch (res.error) {
        case 0:
            Log::info("已有公会");
            if (gh_conversation* home = gh_conversation::inst) home->Login_set(res);
            break;
        case 1:
            Log::info("未加入公会");
            if (GuildPage* g = inst) g->ShowHome(false);
            break;
        case 2:
            MessageAlert::Show("not find");
            if (GuildPage* g = inst) g->ShowHome(false);
            break;
        default: break;
    }
}

// One answer type serves two pages, and guild_index tells them apart: 1 goes to the player's own
// guild, 2 to the one opened from a row.
void GuildPage::OnGuildData(NetSession*, const guild_normal_data::res& res) {
    switch (res.error) {
        case 0:
            if (res.guild_index == 1) {
                if (gh_data* d = gh_data::inst) d->ShowSetData(res);
            } else if (res.guild_index == 2) {
                if (gh_data_second* d = gh_data_second::inst) d->ShowSetData(res);
            }
            break;
        case 1:
            Log::info("未加入公会");
            if (GuildPage* g = inst) g->ShowHome(false);
            break;
        case 2:
            MessageAlert::Show(L("公会不存在"));
            // The guild is gone, so the player's own state is asked for again and OnLogin decides
            // what to show.
            Servers::SendMsg<login_guild>();
            break;
        case 3:
            MessageAlert::Show(L("您已被踢出"));
            // The home is hidden at once instead of waiting for the login answer, so a removed
            // player does not go on using the guild's chat.
            if (gh_conversation* home = gh_conversation::inst) home->game_object()->set_active(false);
            Servers::SendMsg<login_guild>();
            break;
        default: break;
    }
}

// The answer does not say which page asked for it. If the list is on screen it takes the guilds,
// otherwise the search page does.
void GuildPage::OnList(NetSession*, const rand_get_guilds& res) {
    Log::info("get guilds list");
    if (shown_page(gh_list::inst)) gh_list::inst->rows.SetList(res);
    else if (gh_seek* s = gh_seek::inst) s->rows.SetList(res);
}

// Only an empty search has a message. Any other error returns early, so the rows shown before
// stay.
void GuildPage::OnSeek(NetSession*, const seek_guild::get_guilds& res) {
    if (res.error == 1) {
        MessageAlert::Show(L("搜索公会名称为空"));
        return;
    }
    if (res.error != 0) return;
    if (shown_page(gh_list::inst)) {
        gh_list::inst->rows.SetList(res);
    } else if (gh_seek* s = gh_seek::inst) {
        Log::info("查找公会");
        s->rows.SetList(res);
    }
}

void GuildPage::OnApply(NetSession*, const apply_guild::res& res) {
    show_text(guild::apply_text(res));
    // Type 0 means joined at once, so the guild's page closes and the login request brings up the
    // chat home. After a mere application, type 1, the page stays open.
    if (res.error == 0 && res.type == 0) {
        page::hide(gh_data_second::inst);
        Servers::SendMsg<login_guild>();
    }
    Log::info("guild: application answer ", res.error, " type ", res.type);
}
