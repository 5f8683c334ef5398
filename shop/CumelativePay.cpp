#include "shop/CumelativePay.h"

#include "core/app/PageListen.h"
#include "core/app/Servers.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/ShopMsg.h"

void CumelativePay::Init() {
    page::listen("CumelativePay", {proto::id<get_list>(), proto::id<get_rewards::res>(), proto::id<get_activity_time, 273>(),
                                   proto::id<get_top_rewards2::res>()});
    Servers::SendMsg<cumulative_time_req>();
}
