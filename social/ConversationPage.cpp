#include "social/ConversationPage.h"

#include "core/app/PageListen.h"

void ConversationPage::LoginRegister() { page::listen("ConversationPage", {174, 175}); }
