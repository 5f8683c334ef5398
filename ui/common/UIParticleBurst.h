// A particle system shown on a canvas. The engine's ParticleSystem keeps the timing (play, stop, looping,
// hide and show); this component on the same object shows it as copies of a picture that fly out from the
// object's centre over each cycle, spreading and fading, and shows none while the system does not play.
// The sparks' places come from the system's time alone, so a picture of the same moment is the same.
//
// When follow is set, the object keeps to the followed object's world position (read after the frame's
// moves, so a tween of the followed object is followed in the same frame).
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/particles.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"

class UIParticleBurst : public engine::Component {
public:
    static constexpr int kSparks = 12;

    engine::Handle<engine::GameObject> follow;
    // Layout units from the centre the sparks reach at the end of a cycle; the size of a spark.
    float reach = 200;
    float spark_size = 64;

    // Makes the system (when the object has none) and kSparks sparks of picture in tint.
    engine::ParticleSystem* Make(std::shared_ptr<const engine::Sprite> picture, engine::ui::Color tint);
    engine::ParticleSystem* System() const { return system_.get(); }
    const std::vector<engine::ui::Image*>& Sparks() const { return sparks_; }
    // Places the sparks for the system's state now (late_update does it every frame).
    void Place();

protected:
    void late_update() override;

private:
    engine::Handle<engine::ParticleSystem> system_;
    std::vector<engine::ui::Image*> sparks_;
    engine::ui::Color tint_ = engine::ui::Color::white();
};
