// The loading page shown while a battle map loads: a versus look and a co-op look, each a slider and a
// percent text. Shown and hidden as an object.
#pragma once

#include <string>

#include "engine/single_instance.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class Loading : public engine::SingleInstance<Loading> {
public:
    static constexpr int kVersusLook = 1;
    static constexpr int kCoopLook = 2;

    engine::GameObject* mDuizhanPage = nullptr;
    engine::ui::Slider* mDuizhanSlider = nullptr;
    engine::ui::Text* mDuizhanText = nullptr;
    engine::GameObject* mXietongPage = nullptr;
    engine::ui::Slider* mXietongSlider = nullptr;
    engine::ui::Text* mXietongText = nullptr;

    // Shows the page and page, hides otherPage, puts time (0 to 1) on the slider and time x 100 followed by
    // "%" on the text.
    void Datachange(engine::GameObject* page, engine::GameObject* otherPage, engine::ui::Slider* currentSlider,
                    float time, engine::ui::Text* numText);
    // num 1 the versus look, 2 the co-op look; any other value does nothing.
    void ShowPage(int num, float tLoadingtime);

    // The percent text of a load value: value x 100 in the fewest digits that name it, then "%".
    static std::string PercentText(float value);

protected:
    void awake() override;
};
