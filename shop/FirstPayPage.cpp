#include "shop/FirstPayPage.h"

#include "core/app/PageListen.h"
#include "core/app/Servers.h"
#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/ShopMsg.h"

void FirstPayPage::login_init() {
    page::listen(
        "FirstPayPage", {proto::id<first_pay_nt>(), proto::id<get_FPrewards::res>(), proto::id<FPget_data_list>()});
    invoke("send254", 0.2, [] { Servers::SendMsg<first_pay_state_req>(); });
}
