#include "ui/common/TipsAlert.h"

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
