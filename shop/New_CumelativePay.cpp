/*
 * Lists the three answers the page listens for under its name, then sends the request for its
 * state.
 */
#include "shop/New_CumelativePay.h"

#include "core/app/PageListen.h"
#include "core/app/Servers.h"
#include "core/protocol/ShopMsg.h"

void New_CumelativePay::Init() {
    page::listen("New_CumelativePay",
                 {proto::id<get_list, 327>(), proto::id<get_rewards::res, 329>(), proto::id<get_top_rewards2::res, 331>()});
    Servers::SendMsg<new_cumulative_state_req>();
}
