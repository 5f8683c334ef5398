#include "progression/QiandaoPage.h"

#include "core/app/Util.h"
#include "engine/log.h"

void QiandaoPage::LoginRefreshGroup(const Protocal::login::res& answer) {
    mSignedDays = answer.daysign_datas & 0xFFu;
    const uint64_t last_day = (answer.daysign_datas >> 8) & 0xFFFFu;
    const uint64_t today = Util::GetUTCTimeStamp() / 86400;
    if (last_day != (today & 0xFFFFu)) {
        mRedPoint = true;
        dayRec = false;
    }
    engine::Log::info("QiandaoPage: ", mSignedDays, " days signed, today ", dayRec ? "signed" : "to claim");
}
