// The world chat page.
#pragma once

#include "core/app/PageInst.h"

class ConversationPage : public PageInst<ConversationPage> {
public:
    // The waiting-for-the-other-player panel (set in the scene).
    engine::GameObject* mWaitPage = nullptr;

    // Registers the chat handlers of 174 and 175.
    void LoginRegister();

    // Hides the waiting panel while the page is shown; nothing otherwise.
    void CancleWaitPage() {
        if (page::shown(this) && mWaitPage && mWaitPage->alive()) mWaitPage->set_active(false);
    }
};
