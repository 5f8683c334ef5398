#include "social/GuildPage.h"

#include "core/app/PageListen.h"
#include "core/app/Servers.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/SocialMsg.h"

void GuildPage::LoginInit() {
    page::listen("GuildPage", {proto::id<login_guild::res>(), proto::id<rand_get_guilds>(), proto::id<apply_guild::res>(),
                               proto::id<guild_applicant_nt>(), proto::id<guild_joined_nt>(),
                               proto::id<seek_guild::get_guilds>(), proto::id<guild_removed_nt>()});
    login_guild req;
    Servers::SendMsg(req);
}
