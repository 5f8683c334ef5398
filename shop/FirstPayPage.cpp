#include "shop/FirstPayPage.h"

#include "core/app/PageListen.h"
#include "core/net/Servers.h"

void FirstPayPage::login_init() {
    page::listen("FirstPayPage", {251, 253, 255});
    invoke("send254", 0.2, [] { Servers::SendMsg(254); });
}
