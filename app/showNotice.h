// The second notice page of the login screen; it only closes.
#pragma once

#include "engine/single_instance.h"
#include "engine/ui/selectable.h"

class showNotice : public engine::SingleInstance<showNotice> {
public:
    engine::ui::Button* mBtn_close = nullptr;

protected:
    void awake() override;
    void start() override;
};
