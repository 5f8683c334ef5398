// The tips box: the busy indicator of connection, login, restore and replay loading.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"

class TipsAlert : public engine::Component {
public:
    static TipsAlert* inst;

    // Shows text in the tips box; with keep_language it follows later language changes.
    static void TipsText(std::string_view text, bool keep_language);
    static void Close();
    // Loading box that hides itself later (used while an ad or a payment loads).
    static void LGTipsText(std::string_view text);
    // 2 hands the exit to the platform SDK; any other id opens the exit panel.
    static void ExitGame(int id);
    // The quit confirmation.
    static void QuitGame();

    // What the box shows now; empty while it is closed.
    static const std::string& shown() { return shown_; }

private:
    static std::string shown_;
};
