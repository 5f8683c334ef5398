// The trophy-road reward tip; it holds the material that shows an image in grey.
#pragma once

#include <memory>

#include "engine/single_instance.h"
#include "engine/ui/graphic.h"

class DjrewardsTip : public engine::SingleInstance<DjrewardsTip> {
public:
    std::shared_ptr<engine::ui::Material> mBlackWhite = std::make_shared<engine::ui::Material>(
        engine::ui::Material{"BlackWhite", "ui/grey", engine::ui::Color{0.5f, 0.5f, 0.5f, 1}, nullptr, {}, {1, 1}});
};
