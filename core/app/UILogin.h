// The login controller: sends the login request and keeps the last successful answer.
#pragma once

#include "core/protocol/LoginMsg.h"
#include "engine/object.h"

class UILogin : public engine::Component {
public:
    static UILogin* inst;
    // The last successful login answer, kept for the run.
    static Protocal::login::res loginRes;
    // Whether the login is complete.
    static bool LoginCmpt;

    // While true, a tap on the login background does nothing.
    bool logOut_ = false;
    // Successful logins handled in this run.
    int LoginOnce = 0;

    void LoginRequest();

    ~UILogin() override;

protected:
    void awake() override { inst = this; }
};
