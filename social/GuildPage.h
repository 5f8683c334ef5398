// The guild tab (GuildPage): the guild home of a player in a guild (gh_conversation, social/GuildChat.h)
// or the guild list of a player without one (gh_list). Around them the popups of the guild: the own
// guild's page (gh_data) with its leave and remove-member confirmations, another guild's page
// (gh_data_second), the settings (gh_mgr), creation (gh_create), search (gh_seek), the applications
// (gh_applyfor), the icon panel (gh_selecticon) and the notice editor (gh_notice). Whether the player is
// in a guild is asked (299) at every login and every time the tab shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/SocialMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/kit/Kit.h"

class NetSession;

namespace guild {
// Shown after every member count.
inline constexpr const char* kMembersMax = "/50";
inline constexpr size_t kListRows = 10;
inline constexpr size_t kMaxNameChars = 12;
inline constexpr size_t kMaxDescChars = 200;
inline constexpr size_t kMaxSearchChars = 20;
inline constexpr size_t kMaxExpDigits = 9;
inline constexpr int32_t kExpStep = 100;

// A least-trophies stepper: max(v - 100, 0) or v + 100, saturating; none when text is not a whole number
// of a signed 32-bit range.
std::optional<int32_t> step_exp(const std::string& text, bool left);
// The least trophies to send: 0 when empty, none when not an unsigned 32-bit whole number.
std::optional<uint32_t> exp_value(const std::string& text);
// The medal of a member row: 0, 1, 2 for the first three, 3 for every other.
inline size_t medal_of(size_t index) { return index < 3 ? index : 3; }
// Whether a tap on a member row may open the remove-member popup.
inline bool may_kick(bool row_clickable, uint64_t row_pid, uint64_t own_pid) { return row_clickable && row_pid != own_pid; }
// The texts of answers (translated; empty for codes without one).
std::string apply_text(const apply_guild::res& res);     // 310
std::string result_text(uint32_t error);                 // 296
std::string kick_text(uint32_t error);                   // 316
std::string create_text(uint32_t error);                 // 289
std::string mgr_text(uint32_t error);                    // 304
}  // namespace guild

// A member of a guild's page.
struct Players_item {
    std::string nick;
    uint32_t exp = 0;
    uint32_t crit = 0;
    uint32_t isonline = 0;
    uint64_t pid = 0;
};

// One row of a guild list.
class gh_lisetItem : public engine::Component {
public:
    kit::ListRow row;
    engine::ui::Image* fSrite = nullptr;
    engine::ui::Image* sSrite = nullptr;
    engine::ui::Button* button = nullptr;
    uint64_t Cur_gid = 0;
    void SetData(uint64_t gid, uint32_t iconid, const std::string& nick, uint32_t pcount);
};

// The ten rows of gh_list and gh_seek.
struct GuildRows {
    std::array<gh_lisetItem*, guild::kListRows> items{};
    void Build(engine::GameObject* parent, float top);
    // The first ten guilds of a list fill the rows; rows past the list hide.
    template <typename List>
    void SetList(const List& res);
    [[nodiscard]] size_t shown() const;
};

// A member row of a guild's page.
class gh_data_item : public engine::Component {
public:
    kit::ListRow row;
    engine::ui::Image* mImg = nullptr;
    engine::ui::Image* mPmIcon = nullptr;
    engine::ui::Text* pm = nullptr;
    engine::GameObject* mTipPoint = nullptr;
    Players_item mItem;
    bool mNeedOnclick = false;
    void SetData(size_t index, const Players_item& item, bool needOnclick);
};

// The pages of a guild's data: the own guild (with its buttons) or another (with the join button).
template <typename T>
class gh_data_base : public engine::SingleInstance<T> {
public:
    kit::Panel panel;
    kit::Popup popup;
    guild_normal_data::res mres;
    engine::ui::Text* mDesc = nullptr;
    engine::ui::Text* mNick = nullptr;
    engine::ui::Text* mOnlineP = nullptr;
    engine::ui::Text* mID = nullptr;
    engine::ui::Image* fSprite = nullptr;
    engine::ui::Image* sSprite = nullptr;
    engine::GameObject* mContent = nullptr;
    std::vector<gh_data_item*> itemData;

    void setPlayers(const std::vector<Players_item>& members, bool isboss);
    static std::vector<Players_item> MembersOf(const guild_normal_data::res& res);

protected:
    void BuildBase(const char* title, int sort_order);
    void FillCommon(const guild_normal_data::res& res);
};

class gh_data : public gh_data_base<gh_data> {
public:
    engine::ui::Button* btn_sousuo = nullptr;
    engine::ui::Button* btn_joinList = nullptr;
    engine::ui::Button* btn_set = nullptr;
    engine::ui::Button* btn_exit = nullptr;
    engine::ui::Button* btn_ModifyDesc = nullptr;
    engine::ui::Button* btn_tip_Sure = nullptr;
    engine::ui::Button* btn_tip_Cancle = nullptr;
    engine::ui::Button* btn_kick = nullptr;
    engine::GameObject* mTip = nullptr;
    engine::GameObject* mTipExit = nullptr;
    uint64_t mKickPid = 0;
    kit::RedPoint redPoint3;

    void ShowSetData(const guild_normal_data::res& res);
    // A tap on a member row.
    void OnRowTap(gh_data_item* row);
    static void OnLeave(NetSession* ns, const guild_leave_res& res);
    static void OnKick(NetSession* ns, const kick_out::res& res);
    static void OnApplyList(NetSession* ns, const get_applylist_res& res);

protected:
    void awake() override;
    void on_enable() override;
};

class gh_data_second : public gh_data_base<gh_data_second> {
public:
    engine::ui::Button* btn_join = nullptr;
    engine::ui::Text* need_exp = nullptr;
    void ShowSetData(const guild_normal_data::res& res);

protected:
    void awake() override;
};

// The settings and creation pages share the icon, join type and least trophies fields.
template <typename T>
class gh_settings_base : public engine::SingleInstance<T> {
public:
    kit::Panel panel;
    kit::Popup popup;
    engine::ui::InputField* mDesc = nullptr;
    engine::ui::InputField* mInputExp = nullptr;
    engine::ui::Text* mTypeText = nullptr;
    engine::ui::Image* mBg = nullptr;
    engine::ui::Image* mIcon = nullptr;
    engine::ui::Button* btn_SelectIcon = nullptr;
    engine::ui::Button* btn_typeL = nullptr;
    engine::ui::Button* btn_typeR = nullptr;
    engine::ui::Button* btn_ExpL = nullptr;
    engine::ui::Button* btn_ExpR = nullptr;
    uint32_t mtype = 0;
    uint32_t mIconId = 1;  // the icon shown on this page

    void SetType(uint32_t type);
    void Resize_exp(bool isLeft);
    void ShowIcon(uint32_t id);

protected:
    // Builds the shared fields; `top` is where the first of them goes.
    void BuildFields(const char* title, float height, float top, int sort_order);
};

class gh_mgr : public gh_settings_base<gh_mgr> {
public:
    engine::ui::Text* mGuildName = nullptr;
    engine::ui::Button* btn_Save = nullptr;
    // Opens the page filled from the guild's last data (icon, notice, join type, least trophies).
    void Open(const guild_normal_data::res& res);
    void OnSave();
    static void OnAnswer(NetSession* ns, const mgr_req::res& res);

protected:
    void awake() override;
};

class gh_create : public gh_settings_base<gh_create> {
public:
    engine::ui::InputField* mName = nullptr;
    engine::ui::Button* btn_Create = nullptr;
    void CreateGuild();
    static void OnAnswer(NetSession* ns, const create_guild_req::res& res);

protected:
    void awake() override;
    void on_enable() override;
};

class gh_selecticon : public engine::SingleInstance<gh_selecticon> {
public:
    static inline uint32_t mSelectItemId = 1;
    kit::Popup popup;
    std::vector<engine::ui::Button*> items;
    // The page that opened the panel takes the pick.
    std::function<void(uint32_t)> mFor;
    void Open(const engine::GameObject* opener, std::function<void(uint32_t)> take);
    void Pick(uint32_t id);

protected:
    void awake() override;
};

// The list of a player without a guild: ten random guilds, a search and the creation button.
class gh_list : public engine::SingleInstance<gh_list> {
public:
    engine::ui::InputField* mSeekGuild = nullptr;
    engine::ui::Button* btn_Seek = nullptr;
    engine::ui::Button* btn_Create = nullptr;
    GuildRows rows;

protected:
    void awake() override;
    void on_enable() override;
};

// The search page of a member.
class gh_seek : public engine::SingleInstance<gh_seek> {
public:
    kit::Popup popup;
    engine::ui::InputField* mSeekGuild = nullptr;
    engine::ui::Button* btn_Seek = nullptr;
    GuildRows rows;

protected:
    void awake() override;
    void on_enable() override;
};

// The applications of the president's guild.
class gh_applyfor : public engine::SingleInstance<gh_applyfor> {
public:
    kit::Popup popup;
    engine::ui::Button* btn_Clear = nullptr;
    engine::GameObject* mContent = nullptr;
    std::vector<engine::GameObject*> mObjs;
    void SetData(const get_applylist_res& res);
    static void OnAnswer(NetSession* ns, const apply_result::res& res);

protected:
    void awake() override;
};

class GuildPage : public engine::SingleInstance<GuildPage> {
public:
    kit::RedPoint redPoint1;  // on the guild tab
    kit::RedPoint redPoint3;  // on the application list button

    // Registers the guild handlers of 300, 308, 310, 311, 312, 314 and 317, calls gh_conversation::Init
    // (298) and asks for the player's guild (299).
    void LoginInit();
    // Shows the guild home (true) or the guild list.
    void ShowHome(bool home);
    void ShowRedPoints(bool one, bool two, bool three);
    // The guild's notice as its page shows it.
    void SetNoticeText(const std::string& text);
    // Sends the search of a search field.
    static void Seek(engine::ui::InputField* field);
    // A tap on a guild row.
    static void OpenGuild(uint64_t gid);

    static void OnLogin(NetSession* ns, const login_guild::res& res);
    static void OnGuildData(NetSession* ns, const guild_normal_data::res& res);
    static void OnList(NetSession* ns, const rand_get_guilds& res);
    static void OnSeek(NetSession* ns, const seek_guild::get_guilds& res);
    static void OnApply(NetSession* ns, const apply_guild::res& res);

protected:
    void awake() override;
    void on_enable() override;

private:
    void build();
};
