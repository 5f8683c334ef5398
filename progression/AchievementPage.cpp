#include "progression/AchievementPage.h"

#include "core/app/PageListen.h"

void AchievementPage::LoginRegist() { page::listen("AchievementPage", {188, 191}); }
