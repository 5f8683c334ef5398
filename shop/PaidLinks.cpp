/*
 * Watches the chest reveal once a frame and turns its on-screen state into single start and end
 * calls that move the paid pages aside and bring them back.
 */
#include "shop/PaidLinks.h"

#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/buy_active.h"

namespace {

template <typename Page>
void come_back(Page* p) {
    if (page::shown(p)) p->ComeBack();
}

}  // namespace

void PaidReveal::Started() {
    if (FirstPayPage* p = FirstPayPage::inst) p->movePage(true);
    if (CumelativePay* p = CumelativePay::inst) p->SetPos(true);
    if (New_CumelativePay* p = New_CumelativePay::inst) p->SetPos(true);
}

void PaidReveal::Ended() {
    if (FirstPayPage* p = FirstPayPage::inst) p->movePage(false);
    if (CumelativePay* p = CumelativePay::inst) p->SetPos(false);
    if (New_CumelativePay* p = New_CumelativePay::inst) p->SetPos(false);
    come_back(buy_active::inst);
    come_back(New_buy_active::inst);
}

void PaidReveal::update() {
    PaidLinks::Pages* pages = PaidLinks::pages.current();
    // An unfilled seam counts as no reveal; comparing with shown_ makes Started and Ended run on
    // changes only.
    const bool shown = pages && pages->RevealShown();
    if (shown == shown_) return;
    shown_ = shown;
    if (shown) Started();
    else Ended();
}
