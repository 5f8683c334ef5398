// The login background: a channel-specific picture, the network warning, the buttons of the two notice
// pages, and the connection-failure tip whose button quits the app (with a 3-2-1-0 countdown shown in grey
// when it opens).
#pragma once

#include <memory>
#include <vector>

#include "engine/resources.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class Login_bg : public engine::SingleInstance<Login_bg> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    static constexpr float kCountdown = 4;
    // The login screen draws under the busy box; its quit tip and the pages of the login stage over it.
    static constexpr int kSortOrder = 30;
    static constexpr int kTipSortOrder = 105;

    // Made by the page when the scene sets none (after the scene's own children, so the first child stays
    // the scene's).
    engine::GameObject* Tip = nullptr;
    engine::ui::Button* Tip_btn = nullptr;
    engine::ui::Text* mNumText = nullptr;
    engine::ui::Text* mTiptext = nullptr;
    engine::ui::Button* btn_gg = nullptr;
    engine::ui::Button* shownotice = nullptr;
    // Background variants: element 0 for the config's bgId 1, element 1 for bgId 2.
    std::vector<SpriteRef> spr;

    // The background image of the page's own object.
    engine::ui::Image* img = nullptr;
    // Seconds of game time since the tip opened.
    float mins = 0;

    // Makes what the scene has not set (the canvas, the background image, the texts, the buttons and the
    // tip), after the scene's own children; the page starts with it. The main scene calls it as it is built,
    // so that the scene's first picture is the whole login screen.
    void build();
    // Opens the quit tip shown when no server can be reached.
    void OpenLoginbgTip();
    bool tip_open() const { return tip_holder_ && tip_holder_->active_self(); }

protected:
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void update() override;

private:
    engine::Handle<engine::GameObject> tip_holder_;
};
