/*
 * Builds a popup with a title, a body, a lower line and a highlighted line, and fills it after a
 * login answer or a failed login. Both entries go through fill, which splits the content, keeps
 * the parts in the members and writes them with Set. They then ask for the login screen's notice
 * button through the pages seam and show the page, or hide it if a login answer does not enable
 * it.
 */
#include "social/Notice.h"

#include "core/platform/channel.h"
#include "social/PagePanel.h"
#include "ui/common/Widgets.h"

namespace {
constexpr int kSortOrder = 80;
constexpr float kW = 920;
constexpr float kH = 1100;

engine::ui::Text* body_text(engine::GameObject* parent, const char* name, engine::Vec2 size, engine::Vec2 pos, int font) {
    engine::ui::Text* t = widgets::text(parent, name, "", size, pos, font);
    t->set_color(kit::palette::kInk);
    t->set_alignment(engine::ui::Alignment::UpperLeft);
    return t;
}
}  // namespace

void Notice::awake() {
    engine::SingleInstance<Notice>::awake();
    engine::GameObject* root = game_object();
    popup = kit::make_popup(root, kSortOrder);
    panel = social_ui::page_panel(root, "公告", {kW, kH}, {}, false);
    mBtn_close = panel.close;
    mTopText = panel.title;
    engine::GameObject* c = panel.content;
    mMiddleText = body_text(c, "mMiddleText", {kW - 100, 640}, {0, 140}, kit::kBodySize);
    mDownText = body_text(c, "mDownText", {kW - 100, 100}, {0, -260}, kit::kSmallSize);
    qq_text = body_text(c, "qq_text", {kW - 100, 100}, {0, -380}, kit::kBodySize);
    qq_text->set_color(kit::palette::kRed);
}

void Notice::start() {
    const channel* bridge = channel::inst;
    // The highlighted line shows when openQQtext is 0 or when there is no platform bridge; any
    // other value hides it.
    if (qq_text) qq_text->game_object()->set_active(!bridge || bridge->cur_config.openQQtext == 0);
}

void Notice::on_enable() { kit::open_popup(popup, nullptr); }

void Notice::Set(std::string_view top, std::string_view middle, std::string_view down, std::string_view special) {
    if (mTopText) mTopText->set_text(std::string(top));
    if (mMiddleText) mMiddleText->set_text(std::string(middle));
    if (mDownText) mDownText->set_text(std::string(down));
    if (qq_text) qq_text->set_text(std::string(special));
}

// Only the first two parts of the content are used: "Body|Call|x" gives "Body" as mContent and
// "Call" as mSpecial, and "x" is dropped.
void Notice::fill(std::string_view title, std::string_view content) {
    mTitle = std::string(title);
    const size_t bar = content.find('|');
    // Without a bar, find gives npos and substr takes the whole content.
    mContent = std::string(content.substr(0, bar));
    if (bar == std::string_view::npos) {
        // Cleared so that the highlighted line of an earlier notice does not stay under a new one.
        mSpecial.clear();
    } else {
        const std::string_view rest = content.substr(bar + 1);
        mSpecial = std::string(rest.substr(0, rest.find('|')));
    }
    Set(mTitle, mContent, "", mSpecial);
}

void Notice::show_button() {
    if (Pages* p = pages.get()) p->show_login_button();
}

void Notice::mLogin(const Protocal::login::res& answer) {
    // An answer without a title or a content leaves the earlier notice and its visibility
    // untouched.
    if (answer.title.empty() || answer.content.empty()) return;
    fill(answer.title, answer.content);
    show_button();
    page::set_shown(this, answer.enable_gonggao == 1);
}

void Notice::Login_faild(std::string_view title, std::string_view content) {
    // Filling comes before the check, so here even empty texts replace the earlier notice; they
    // only keep the button and the page from being shown.
    fill(title, content);
    if (title.empty() || content.empty()) return;
    show_button();
    page::show(this);
}
