#include "social/GuildPage.h"

#include "core/app/PageListen.h"
#include "core/net/Servers.h"
#include "core/protocol/SocialMsg.h"

void GuildPage::LoginInit() {
    page::listen("GuildPage", {300, 308, 310, 311, 312, 314, 317});
    login_guild req;
    Servers::SendMsg(req, 299);
}
