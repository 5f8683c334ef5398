#include "social/Notice.h"

void Notice::fill(std::string_view title, std::string_view content) {
    mTitle = std::string(title);
    const size_t bar = content.find('|');
    mContent = std::string(content.substr(0, bar));
    if (bar == std::string_view::npos) {
        mSpecial.clear();
    } else {
        const std::string_view rest = content.substr(bar + 1);
        mSpecial = std::string(rest.substr(0, rest.find('|')));
    }
}

void Notice::show_button() {
    if (Pages* p = pages.get()) p->show_login_button();
}

void Notice::mLogin(const Protocal::login::res& answer) {
    if (answer.title.empty() || answer.content.empty()) return;
    fill(answer.title, answer.content);
    show_button();
    page::set_shown(this, answer.enable_gonggao == 1);
}

void Notice::Login_faild(std::string_view title, std::string_view content) {
    fill(title, content);
    if (title.empty() || content.empty()) return;
    show_button();
    page::show(this);
}
