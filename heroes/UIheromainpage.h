// The hero collection page (tab 2).
#pragma once

#include "engine/object.h"

class UIheromainpage : public engine::Component {
public:
    static UIheromainpage* instance;

    // How many times the page was reset after a lost connection.
    int reconnects = 0;

    // Resets the page after the logic session was lost and the player logs in again.
    void ReConnect();

    ~UIheromainpage() override;

protected:
    void awake() override { instance = this; }
};
