#include "ui/common/SetPage.h"

void SetPage::SetMusic_Sound() { ++applied; }

void SetPage::SetTW_page(bool isTW) {
    if (mTw_page && mTw_page->alive()) mTw_page->set_active(isTW);
    if (btn_guoneishow && btn_guoneishow->alive()) btn_guoneishow->set_active(!isTW);
}
