/*
 * Builds the nickname page in code and runs both its modes from one set of widgets. Whether the
 * close button is active is the only record of the mode, which OnSure reads to choose between a
 * rename and an account creation. A creation hides the page, and its answer arrives in a static
 * handler that either sends the login request or brings the page back with a message. Enabling the
 * page refills the input field, and update() keeps the remaining-length line in step with it.
 */
#include "app/UIChangeName.h"

#include "app/Login_bg.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/data/RobotnameSD.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/protocol/LoginMsg.h"
#include "core/text/FilterText.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/Widgets.h"

using engine::Log;

namespace {

std::string L(std::string_view text) { return LocalLanguage::L(text); }

void click_sound() {
    if (AudioMgr::inst) AudioMgr::inst->PlayUIBtnDownSound();
}

}  // namespace

// The widgets are built here because start(), on_enable() and the mode switches use them. The
// answer handler is static, so it is bound to no page object and has to check inst itself.
void UIChangeName::awake() {
    engine::SingleInstance<UIChangeName>::awake();
    build();
    NetSession::On<create_account::res>(&UIChangeName::OnCreateRes);
}

void UIChangeName::build() {
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, Login_bg::kTipSortOrder);  // over the busy box of the login
    if (!root->get_component<engine::ui::RectTransform>()) {
        auto* rect = root->add_component<engine::ui::RectTransform>();
        rect->set_anchors({0, 0}, {1, 1});
        rect->set_size_delta({0, 0});
    }
    widgets::image(root, "bg", {900, 700}, {}, {0.2f, 0.25f, 0.2f, 0.95f});
    widgets::text(root, "title", "创建角色", {800, 80}, {0, 260}, 48)->game_object()->add_component<ModifyLanguage>();
    engine::ui::Image* field = widgets::image(root, "mInputName", {640, 100}, {0, 80}, {0.08f, 0.1f, 0.08f, 0.9f});
    mInputName = field->game_object()->add_component<engine::ui::InputField>();
    mInputName->set_text_component(widgets::text(field->game_object(), "Text", "", {620, 90}, {}, 40));
    mTiptext = widgets::text(root, "mTiptext", "", {640, 60}, {0, -10}, 30);
    mRandname_btn = widgets::button(root, "mRandname_btn", "随机", {160, 100}, {400, 80});
    btn_Sure = widgets::button(root, "btn_Sure", "确定", {300, 100}, {0, -200});
    btn_Close = widgets::button(root, "btn_Close", "关闭", {100, 100}, {400, 300});
    btn_Close->game_object()->set_active(false);  // creation mode until a rename opens the page
}

void UIChangeName::start() {
    btn_Close->on_click().add_listener([this] { OnClose(); });
    mRandname_btn->on_click().add_listener([this] { RandName(); });
    btn_Sure->on_click().add_listener([this] { OnSure(); });
}

// The field is cleared first because RandName() leaves it untouched when there are no robot names;
// the old text would otherwise stay.
void UIChangeName::on_enable() {
    if (mInputName) mInputName->set_text("");
    RandName();
}

void UIChangeName::update() { Tips(); }

// active_self() looks at the button's own flag, so the mode can be read even while the page around
// it is hidden.
bool UIChangeName::renaming() const { return btn_Close && btn_Close->game_object()->active_self(); }

void UIChangeName::SetName() {
    page::show(this);
    if (btn_Close) btn_Close->game_object()->set_active(false);
    Log::info("UIChangeName: new account, proposed '", mInputName ? mInputName->text() : "", "'");
}

void UIChangeName::ChangeNameSet() {
    page::show(this);
    if (btn_Close) btn_Close->game_object()->set_active(true);
    Log::info("UIChangeName: rename");
}

// Joins name1 of one record, a letter, name2 of a second, independently drawn record and a digit:
// "Ab", 'q', "Cd" and 7 give "AbqCd7". Both records may be the same one. The upper bound of
// range() must be exclusive, since the results are used as indexes: 3 records allow 0 to 2.
void UIChangeName::RandName() {
    const RobotnameSD* names = RobotnameSD::inst;
    if (!names || names->records.empty() || !mInputName) return;
    engine::Random& random = world().service<engine::Platform>().random();
    const int count = static_cast<int>(names->records.size());
    const auto a = static_cast<size_t>(random.range(0, count));
    const auto b = static_cast<size_t>(random.range(0, count));
    const auto c = static_cast<size_t>(random.range(0, static_cast<int>(english.size())));
    const auto d = static_cast<size_t>(random.range(0, static_cast<int>(num.size())));
    const std::string name =
        names->records[a].name1 + english[c] + names->records[b].name2 + std::to_string(num[d]);
    mInputName->set_text(L(name));
}

// The test for n > kNickMaxBytes comes before the subtraction because both are unsigned and would
// wrap round. Two Chinese characters take 6 bytes and leave 14; 20 bytes leave 0, and 21 also show
// 0.
std::string UIChangeName::TipsLine(std::string_view text) {
    const size_t n = text.size();  // UTF-8 bytes: a Chinese character counts 3
    return L("剩下") + (n > kNickMaxBytes ? std::string("0") : std::to_string(kNickMaxBytes - n)) + L("字符");
}

void UIChangeName::Tips() {
    if (mTiptext && mInputName) mTiptext->set_text(TipsLine(mInputName->text()));
}

bool UIChangeName::checkString(std::string_view c) {
    // The filter gives the text back as typed unless it masked a word; a "*" either way fails.
    return FilterText(c).find('*') == std::string::npos;
}

void UIChangeName::OnClose() {
    click_sound();
    page::hide(this);
}

void UIChangeName::OnSure() {
    click_sound();
    const std::string name = mInputName ? mInputName->text() : std::string();
    const bool ok = checkString(name);
    // A rename sends only the new nick and leaves the page open; the steps below belong to
    // creation alone.
    if (renaming()) {
        if (!ok) {
            MessageAlert::Show(L("名称含有敏感词汇"));
            return;
        }
        account_rn msg;
        msg.nick = name;
        Servers::SendMsg(msg);
        return;
    }
    if (!ok) {
        MessageAlert::Show(L("名称含有敏感词汇"));
        return;
    }
    if (name.empty()) {
        MessageAlert::Show(L("请输入名字"));
        return;
    }
    create_account msg;
    // Without a channel object the account and the ad id are sent as empty strings.
    msg.account = channel::inst ? channel::inst->uid() : std::string();
    msg.nick = name;
    msg.ad_vid = channel::inst ? channel::inst->get_ad_id() : std::string();
    msg.ip = UILogin::get_ip();
    msg.deviceid = Util::_GetDeviceId();
    msg.package = "GP";
    Servers::SendMsg(msg);
    Servers::Await<create_account, create_account::res>("account creation answer");
    // Hidden before the answer is known; OnCreateRes shows the page again when the name is refused
    // with error 1 or 2.
    page::hide(this);
    TipsAlert::TipsText(L("账号创建中") + "...", true);
}

// An account that was created is not logged in yet, so error 0 goes on with a login request of its
// own. The creation time is stored per user: uid "42" gives the key "42CreateRoleUTCtime". Codes
// other than 0, 1 and 2 are only logged and leave the page as it is.
void UIChangeName::OnCreateRes(NetSession*, const create_account::res& res) {
    switch (res.error) {
        case 0: {
            Protocal::login msg = UILogin::BuildLoginRequest();
            Servers::SendMsg(msg);
            Servers::Await<Protocal::login, Protocal::login::res>("login answer");
            if (engine::World* w = engine::World::current(); w && channel::inst) {
                w->prefs().set_string(channel::inst->uid() + std::string(kCreateTimeSuffix),
                                      std::to_string(Util::GetUTCTimeStamp()));
            }
            if (inst) page::hide(inst);
            break;
        }
        case 1:
            if (inst) page::show(inst);
            // The 20 is written out in the message, so a change of kNickMaxBytes has to be
            // repeated here.
            MessageAlert::Show(L("昵称超过") + "20" + L("个字符"));
            break;
        case 2:
            if (inst) page::show(inst);
            MessageAlert::Show(L("昵称已经存在"));
            break;
        default: Log::info("account creation answer ", res.error, " ignored"); break;
    }
}
