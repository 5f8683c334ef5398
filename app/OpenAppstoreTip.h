// The update prompt of channel 2, shown when the login answer says the client is too old. It has no close
// of its own.
#pragma once

#include "engine/single_instance.h"
#include "engine/ui/selectable.h"

class OpenAppstoreTip : public engine::SingleInstance<OpenAppstoreTip> {
public:
    engine::ui::Button* mUpdate_appstore_btn = nullptr;
    engine::ui::Button* mCannotUpdate_btn = nullptr;

protected:
    void awake() override;
    void start() override;
};
