#include "progression/GrowthplanPage.h"

#include "core/app/PageListen.h"
#include "core/net/Servers.h"

void GrowthplanPage::Login_Init() {
    page::listen("GrowthplanPage", {247, 249});
    Servers::SendMsg(246);
}
