// The login notice page.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/protocol/LoginMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/kit/Kit.h"

class Notice : public engine::SingleInstance<Notice> {
public:
    // Registered at start-up by app/.
    class Pages {
    public:
        // Shows the notice button of the login screen.
        virtual void show_login_button() = 0;

    protected:
        ~Pages() = default;
    };
    static inline engine::Seam<Pages> pages{"Notice pages (Notice::Pages)"};

    // What the notice shows: the title, the body and the highlighted line (the part after a "|").
    std::string mTitle;
    std::string mContent;
    std::string mSpecial;

    // The page: a panel whose title is the notice's title, the body, a lower line, the highlighted line
    // (qq_text, shown only when the platform's config asks for it), and the close button.
    kit::Panel panel;
    kit::Popup popup;
    engine::ui::Text* mTopText = nullptr;
    engine::ui::Text* mMiddleText = nullptr;
    engine::ui::Text* mDownText = nullptr;
    engine::ui::Text* qq_text = nullptr;
    engine::ui::Button* mBtn_close = nullptr;

    // Writes the four texts.
    void Set(std::string_view top, std::string_view middle, std::string_view down, std::string_view special);

    // With a title and a content: fills the notice, shows the notice button of the login screen, and shows
    // the notice when the answer's enable_gonggao is 1 (hides it otherwise).
    void mLogin(const Protocal::login::res& answer);
    // Fills the notice with the two texts; with both non-empty it shows the notice button and the notice.
    void Login_faild(std::string_view title, std::string_view content);

protected:
    void awake() override;
    void start() override;
    void on_enable() override;

private:
    void fill(std::string_view title, std::string_view content);
    static void show_button();
};
