// The login background panel.
#pragma once

#include "engine/object.h"

class Login_bg : public engine::Component {
public:
    static Login_bg* inst;

    // Opens the quit tip shown when no server can be reached.
    void OpenLoginbgTip();
    bool tip_open() const { return tip_open_; }

    ~Login_bg() override;

protected:
    void awake() override { inst = this; }

private:
    bool tip_open_ = false;
};
