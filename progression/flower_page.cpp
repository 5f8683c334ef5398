#include "progression/flower_page.h"

#include "core/app/PageListen.h"
#include "core/app/Servers.h"
#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/ProgressionMsg.h"

void flower_page::login() {
    page::listen("flower_page", {proto::id<get_rewards_fp::res>(), proto::id<get_activity_time, 282>(),
                                 proto::id<get_activity_time, 283>(), proto::id<flower_ad_counts>()});
    Servers::SendMsg<flower_time_req>();
    Servers::SendMsg<flower_ad_count_req>();
}
