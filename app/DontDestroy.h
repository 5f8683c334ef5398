// Keeps its object (and everything below it) alive across scene loads.
#pragma once

#include "engine/object.h"

class DontDestroy : public engine::Component {
protected:
    void awake() override;
};
