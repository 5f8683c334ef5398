/*
 * Builds two pages of the same layout in awake and moves between them as load values come in.
 * ShowPage picks the page, slider and text by number and hands them to Datachange, which shows one
 * page, hides the other and writes the value.
 */
#include "match/Loading.h"

#include <charconv>

#include "engine/log.h"
#include "ui/common/Widgets.h"

namespace {

constexpr int kLoadingSortOrder = 90;

}  // namespace

void Loading::awake() {
    engine::SingleInstance<Loading>::awake();
    widgets::ensure_canvas(game_object(), kLoadingSortOrder);
    // The slider and text come back through reference parameters, straight into the members.
    auto build = [this](const char* name, engine::ui::Slider*& slider, engine::ui::Text*& text) {
        engine::GameObject* page = widgets::stretch(game_object(), name);
        widgets::image(page, "bg", {1080, 1920}, {}, {0.08f, 0.1f, 0.12f, 1});
        engine::GameObject* bar = widgets::rect(page, "slider", {800, 40}, {0, -600});
        slider = bar->add_component<engine::ui::Slider>();
        text = widgets::text(page, "num", "0%", {300, 60}, {0, -540});
        return page;
    };
    mDuizhanPage = build("mDuizhanPage", mDuizhanSlider, mDuizhanText);
    mXietongPage = build("mXietongPage", mXietongSlider, mXietongText);
    // Leaves the versus page as the active one until ShowPage picks.
    mXietongPage->set_active(false);
}

std::string Loading::PercentText(float value) {
    char buf[32];
    // Without a precision to_chars writes the shortest exact form, so 0.5 gives "50%" and 0.125
    // gives "12.5%".
    const auto r = std::to_chars(buf, buf + sizeof buf, value * 100.0f);
    return std::string(buf, r.ptr) + "%";
}

void Loading::Datachange(engine::GameObject* page, engine::GameObject* otherPage, engine::ui::Slider* currentSlider,
                         float time, engine::ui::Text* numText) {
    page::show(this);
    if (page) page->set_active(true);
    if (otherPage) otherPage->set_active(false);
    if (currentSlider) currentSlider->set_value(time);
    if (numText) numText->set_text(PercentText(time));
}

void Loading::ShowPage(int num, float tLoadingtime) {
    if (num == kVersusLook)
        Datachange(mDuizhanPage, mXietongPage, mDuizhanSlider, tLoadingtime, mDuizhanText);
    else if (num == kCoopLook)
        Datachange(mXietongPage, mDuizhanPage, mXietongSlider, tLoadingtime, mXietongText);
}
