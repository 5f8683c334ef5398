// Makes a UI object tappable without a button: press, release and tap callbacks assigned by the page that
// attaches it. The component only raises them; the events are neither consumed nor passed on.
#pragma once

#include <functional>

#include "engine/object.h"
#include "engine/ui/events.h"

class TouchDownEL : public engine::Component,
                    public engine::ui::PointerDownHandler,
                    public engine::ui::PointerUpHandler,
                    public engine::ui::PointerClickHandler {
public:
    using VoidDelegate = std::function<void()>;

    VoidDelegate onDown;
    VoidDelegate onUp;
    VoidDelegate onClick;

    // The object's TouchDownEL, added first when it has none (nullptr for no object).
    static TouchDownEL* get(engine::GameObject* object);

    void on_pointer_down(engine::ui::PointerEventData& data) override;
    void on_pointer_up(engine::ui::PointerEventData& data) override;
    void on_pointer_click(engine::ui::PointerEventData& data) override;
};
