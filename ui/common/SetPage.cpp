#include "ui/common/SetPage.h"

void SetPage::SetMusic_Sound() { ++applied; }
