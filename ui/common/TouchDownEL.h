// Makes a UI object tappable: press, release and tap callbacks assigned by the page that attaches it.
#pragma once

#include <functional>

#include "engine/object.h"

class TouchDownEL : public engine::Component {
public:
    using VoidDelegate = std::function<void()>;

    VoidDelegate onDown;
    VoidDelegate onUp;
    VoidDelegate onClick;

    // The object's TouchDownEL, added first when it has none.
    static TouchDownEL* get(engine::GameObject* object);
};
