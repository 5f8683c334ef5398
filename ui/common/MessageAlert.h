// The toast: a short text that pops up over whatever is on screen and goes away by itself.
#pragma once

#include <string>
#include <string_view>

#include "engine/single_instance.h"
#include "engine/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

// The toast's show animation: every time its object is shown it pops up, stays a while, fades out and
// hides its object.
class ToastAnim : public engine::Component {
public:
    static constexpr float kPopSeconds = 0.15f;
    static constexpr float kStaySeconds = 1.5f;
    static constexpr float kFadeSeconds = 0.35f;
    static constexpr float kShownSeconds = kPopSeconds + kStaySeconds + kFadeSeconds;

    // The graphics it fades.
    engine::ui::Graphic* background = nullptr;
    engine::ui::Graphic* label = nullptr;

    // Real seconds since the object was last shown.
    float elapsed() const { return show_.elapsed(); }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void set_alpha(float alpha);

    engine::Sequence show_;
};

class MessageAlert : public engine::SingleInstance<MessageAlert> {
public:
    // The toast object (child "toast") and its text.
    engine::GameObject* toast = nullptr;
    engine::ui::Text* showTipsText = nullptr;

    // Shows text, starting the show animation over even when a toast is up. Callers pass translated text.
    static void Show(std::string_view text);

    // The text of the toast that is up; empty while none is (without a live toast, the last text shown).
    static std::string shown();

protected:
    void awake() override;

private:
    static std::string last_;
};
