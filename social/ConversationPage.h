// The world chat page.
#pragma once

#include <cstdint>
#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/single_instance.h"

class NetSession;

class ConversationPage : public engine::SingleInstance<ConversationPage> {
public:
    // The waiting-for-the-other-player panel (set in the scene).
    engine::GameObject* mWaitPage = nullptr;
    // The room dialog (set in the scene), the invitation text typed into it and the lowest account level
    // it lets join; the number of the room last created from the page.
    engine::GameObject* mSelectRoom = nullptr;
    std::string mRoomText;
    int mSetlvl = 0;
    uint32_t roomNum = 0;

    // Registers the chat handlers of 174 and 175.
    void LoginRegister();

    // Hides the waiting panel while the page is shown; nothing otherwise.
    void CancleWaitPage() {
        if (page::shown(this) && mWaitPage && mWaitPage->alive()) mWaitPage->set_active(false);
    }

    // Starts the battle of an entry answer that no shown entry dialog takes, on the main object.
    static void StartGame(NetSession* ns, Protocal::battle_enter_req::res res);
};
