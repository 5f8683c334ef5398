#include "progression/GrowthplanPage.h"

#include "core/app/PageListen.h"
#include "core/app/Servers.h"
#include "core/protocol/ProgressionMsg.h"

void GrowthplanPage::Login_Init() {
    page::listen("GrowthplanPage", {proto::id<get_data_list>(), proto::id<Rec_rewards::res>()});
    Servers::SendMsg<growthplan_state_req>();
}
