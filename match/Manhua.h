// The intro comic.
#pragma once

#include "engine/object.h"

class Manhua : public engine::Component {
public:
    // The live comic; null once its object is destroyed.
    static Manhua* inst;

    ~Manhua() override;

protected:
    void awake() override { inst = this; }
};
