#include "progression/AchievementPage.h"

#include "core/app/PageListen.h"
#include "core/protocol/ProgressionMsg.h"

void AchievementPage::LoginRegist() { page::listen(
        "AchievementPage", {proto::id<get_achievement_datas::res>(), proto::id<receve_achievement_rewards::res>()}); }
