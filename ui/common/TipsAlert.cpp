#include "ui/common/TipsAlert.h"

#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"

TipsAlert* TipsAlert::inst = nullptr;
std::string TipsAlert::shown_;

void TipsAlert::TipsText(std::string_view text, bool keep_language) {
    (void)keep_language;
    shown_ = std::string(text);
    engine::Log::info("tips: ", text);
}

void TipsAlert::Close() {
    if (!shown_.empty()) engine::Log::info("tips closed");
    shown_.clear();
}

void TipsAlert::LGTipsText(std::string_view text) {
    shown_ = LocalLanguage::L(text);
    engine::Log::info("tips: ", shown_);
}

void TipsAlert::ExitGame(int id) {
    if (id == 2) {
        if (channel::inst) channel::inst->exit_game();
        return;
    }
    shown_ = LocalLanguage::L("提示");
    engine::Log::info("tips: exit panel");
}

void TipsAlert::QuitGame() {
    shown_ = LocalLanguage::L("提示");
    engine::Log::info("tips: quit panel");
}
