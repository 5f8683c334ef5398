// The main object of the main scene.
#pragma once

#include "core/protocol/BattleEntryMsg.h"
#include "engine/object.h"
#include "engine/routine.h"

class GameMain : public engine::Component {
public:
    static GameMain* inst;

    // Rejoins a running battle from the restore answer.
    engine::Routine OnAutoRestoreReq(Protocal::battle_restore_req::res res);

    ~GameMain() override;

protected:
    void awake() override { inst = this; }
};
