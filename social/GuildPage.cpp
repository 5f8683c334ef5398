#include "social/GuildPage.h"

#include "core/app/PageListen.h"
#include "core/app/Servers.h"
#include "core/protocol/SocialMsg.h"

void GuildPage::LoginInit() {
    page::listen("GuildPage", {proto::id<login_guild::res>(), proto::id<rand_get_guilds>(), proto::id<apply_guild::res>(), 311,
                               312, proto::id<seek_guild::get_guilds>(), 317});
    login_guild req;
    Servers::SendMsg(req);
}
