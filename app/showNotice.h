// The second notice page of the login screen; it only closes.
#pragma once

#include "core/app/PageInst.h"
#include "engine/ui/selectable.h"

class showNotice : public PageInst<showNotice> {
public:
    engine::ui::Button* mBtn_close = nullptr;

protected:
    void awake() override;
    void start() override;
};
