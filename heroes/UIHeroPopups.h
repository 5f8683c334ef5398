// Two small components of the hero page: herogroup puts the cards of an owned-grid row back on their
// recorded places, boxMessage opens an information box of the page on a tap.
#pragma once

#include <optional>
#include <vector>

#include "core/data/HeroSD.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

class herogroup : public engine::Component {
public:
    // The children's local positions, recorded on the first Refresh.
    std::vector<engine::Vec3> pos;

    void Refresh();

private:
    bool recorded_ = false;
};

class boxMessage : public engine::Component {
public:
    engine::GameObject* messageBox = nullptr;
    engine::GameObject* mReadMesBox1 = nullptr;
    engine::GameObject* mReadMesBox2 = nullptr;
    engine::ui::Image* currentImage = nullptr;
    std::optional<HeroSD::Record> heroStaticDatas;
    engine::ui::Image* heroIcon = nullptr;
    engine::ui::Text* heroName = nullptr;

    void SetHeroData(const HeroSD::Record& hero);

protected:
    void start() override;
};
