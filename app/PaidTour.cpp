#include "app/PaidTour.h"

#include <memory>
#include <utility>

#include "app/TourActions.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "heroes/UIHeroSlot.h"
#include "match/UIfightmainpage.h"
#include "progression/BaoxiangAlert.h"
#include "progression/RecRewards.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/PayMgr.h"
#include "shop/buy_active.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TouchDownEL.h"

using engine::Log;

namespace {

using namespace tour;

bool popup_up() { return page::shown(RecRewards::inst); }

template <typename Page>
std::string cells(const Page* p) {
    std::string out;
    for (const auto* row : {&p->left_group, &p->right_group}) {
        if (!out.empty() && out.back() != ' ') out += "/";
        for (const buyactive_pre* c : *row) out += c && c->Isbuy ? "1" : "0";
    }
    return out;
}

// Whether a cumulative page has had its state: its rows hold none before it.
template <typename Page>
bool listed(const Page* p) {
    return p && !p->groups.empty() && p->groups[0]->tStat != lc_stat::none;
}

// "claimed rows <n>, boxes <four 0 or 1, box 1 first>".
template <typename Page>
std::string claimed(const Page* p) {
    int rows = 0;
    for (const Cp_group* g : p->groups) rows += g && g->tStat == lc_stat::Reced;
    std::string boxes;
    for (const engine::GameObject* m : p->Masks) boxes += m && m->active_self() ? "1" : "0";
    return "claimed rows " + std::to_string(rows) + ", boxes " + boxes;
}

// Taps the first hero card of a self-select dialog; its static id, 0 without a card.
template <typename Dialog>
int choose(Dialog* d) {
    if (!d || !d->view.pre_pos || d->view.pre_pos->child_count() == 0) return 0;
    engine::GameObject* card = d->view.pre_pos->child(0);
    if (TouchDownEL* t = card->get_component<TouchDownEL>(); t && t->onClick) t->onClick();
    return d->cur_sid;
}

}  // namespace

PaidTour::PaidTour(engine::World& world) : world_(world) {
    add([] { return UILogin::LoginCmpt && page::shown(UIfightmainpage::inst) && buy_active::inst && New_buy_active::inst; },
        [] { return "cells standing " + cells(buy_active::inst) + ", new-player " + cells(New_buy_active::inst); });
    // The second week's recharge page is built at every login, whether its week has come or not.
    add([] { return listed(New_CumelativePay::inst); },
        [] { return "new cumulative at login: " + claimed(New_CumelativePay::inst); });
    purchase_page<buy_active>("standing");
    // The first paid order opened the first purchase's tier 1.
    add([] { return shown(UIfightmainpage::inst->mFirstPayPage_btn); },
        [] {
            press(UIfightmainpage::inst->mFirstPayPage_btn);
            return std::string();
        });
    // Tier 1 has begun (day 0 for an account whose first order was the one above).
    add([] { return page::shown(FirstPayPage::inst) && FirstPayPage::inst->day_1 >= 0; },
        [] {
            press(FirstPayPage::inst->slots[0].button);
            return std::string();
        });
    add([] { return popup_up(); }, [] { return std::string("first purchase: day 1 gift"); });
    dismiss();
    add([] { return true; },
        [] {
            press(FirstPayPage::inst->close_btn);
            return std::string();
        });
    purchase_page<New_buy_active>("new-player");
    cumulative_page<CumelativePay>("cumulative");
    cumulative_page<New_CumelativePay>("new cumulative");
    add([] { return true; }, [] { return std::string("done"); });
}

void PaidTour::skip_when_closed(std::function<bool()> open, std::shared_ptr<size_t> end, std::string line) {
    add([] { return UIfightmainpage::inst->c_a_t > 0; },
        [this, open = std::move(open), end = std::move(end), line = std::move(line)] {
            if (open()) return std::string();
            jump_ = *end;
            return line;
        });
}

void PaidTour::dismiss() {
    add([] {
            if (!popup_up()) return true;
            press(RecRewards::inst->mBtn);
            return false;
        },
        [] { return std::string(); });
}

template <typename Page>
void PaidTour::choose_and_open() {
    add([] { return page::shown(Page::inst->alert); },
        [] {
            choose(Page::inst->alert);
            return std::string();
        });
    add([] { return Page::inst->alert->cur_sid != 0; },
        [] {
            press(Page::inst->alert->view.btn_open.button);
            return std::string();
        });
}

template <typename Page>
void PaidTour::purchase_page(const char* name) {
    const std::string n = name;
    engine::ui::Button* UIfightmainpage::*entry =
        std::is_same_v<Page, buy_active> ? &UIfightmainpage::btn_buy_active : &UIfightmainpage::mNewLeigou_btn;
    // The new-player page opens for the first seven days of the account: once the lobby knows the
    // creation, an older account finds the button closed and the tour goes past the page.
    auto end = std::make_shared<size_t>(0);
    if (std::is_same_v<Page, New_buy_active>)
        skip_when_closed([entry] { return shown(UIfightmainpage::inst->*entry); }, end, n + ": closed after the first week");
    add([entry] { return shown(UIfightmainpage::inst->*entry); },
        [entry] {
            press(UIfightmainpage::inst->*entry);
            return std::string();
        });
    // Row 1's first cell: coins, then the hero.
    add([] { return page::shown(Page::inst) && !PayMgr::Busy(); },
        [] {
            press(Page::inst->left_group[0]->button);
            return std::string();
        });
    add([] { return Page::inst->left_group[0]->Isbuy; }, [n] { return n + ": bought row 1 cell 1"; });
    dismiss();
    // Row 2's first cell: a chest, revealed first.
    add([] { return !PayMgr::Busy(); },
        [] {
            press(Page::inst->right_group[0]->button);
            return std::string();
        });
    add([] { return Page::inst->right_group[0]->Isbuy; }, [n] { return n + ": bought row 2 cell 1"; });
    add([] { return page::shown(BaoxiangAlert::inst); }, [n] { return n + ": chest revealed"; });
    // Item by item, the summary, then closed: the reveal takes a tap only after its own gap.
    add([] {
            BaoxiangAlert* reveal = BaoxiangAlert::inst;
            if (!page::shown(reveal)) return true;
            if (reveal->t > BaoxiangAlert::kTapGap) press(reveal->mBgButton);
            return false;
        },
        [] { return std::string(); });
    add([] { return popup_up(); }, [n] { return n + ": deferred popup"; });
    dismiss();
    // A second cell the same day.
    add([] { return !PayMgr::Busy(); },
        [] {
            press(Page::inst->left_group[1]->button);
            return std::string();
        });
    add([] { return !PayMgr::Busy() && !MessageAlert::shown().empty(); },
        [n] { return n + ": refused: " + MessageAlert::shown(); });
    // The top chest of row 1 and the first box, each with the first hero offered.
    for (int box = -1; box < 1; ++box) {
        add([] { return true; },
            [box] {
                if (box < 0) press(Page::inst->ZX_tbox_1);
                else press(Page::inst->ZX_boxes[0]);
                return std::string();
            });
        choose_and_open<Page>();
        add([] { return popup_up() && !page::shown(Page::inst->alert); },
            [n, box] {
                const std::string what = box < 0 ? ": top chest 1 with hero " : ": box 1 with hero ";
                return n + what + std::to_string(RecRewards::inst->mHero.sid);
            });
        dismiss();
    }
    add([] { return true; },
        [] {
            press(Page::inst->btn_close);
            return std::string();
        });
    *end = steps_.size();
}

template <typename Page>
void PaidTour::cumulative_page(const char* name) {
    const std::string n = name;
    engine::ui::Button* UIfightmainpage::*entry =
        std::is_same_v<Page, CumelativePay> ? &UIfightmainpage::leijiPay_btn : &UIfightmainpage::mNewLeichong_btn;
    // The second week's page opens from day 7 to day 14 after the account's creation: once the lobby knows
    // the creation, an account outside that week finds the button closed and the tour goes past the page.
    auto end = std::make_shared<size_t>(0);
    if (std::is_same_v<Page, New_CumelativePay>)
        skip_when_closed([entry] { return shown(UIfightmainpage::inst->*entry); }, end,
                         n + ": closed outside the second week");
    add([entry] { return shown(UIfightmainpage::inst->*entry); },
        [entry] {
            press(UIfightmainpage::inst->*entry);
            return std::string();
        });
    // The first claimable row (the rows are ordered claimable first).
    add([] { return page::shown(Page::inst) && !Page::inst->groups.empty() && Page::inst->groups[0]->tStat == lc_stat::canRec; },
        [] {
            press(Page::inst->groups[0]->rec_btn.button);
            return std::string();
        });
    add([] { return popup_up(); }, [n] { return n + ": row claimed"; });
    dismiss();
    add([] { return true; },
        [] {
            press(Page::inst->mBoxes[0]);
            return std::string();
        });
    choose_and_open<Page>();
    add([] { return popup_up() && Page::inst->Masks[0]->active_self(); },
        [n] { return n + ": box 1 with hero " + std::to_string(RecRewards::inst->mHero.sid); });
    dismiss();
    add([] { return true; },
        [] {
            press(Page::inst->mClose_btn);
            return std::string();
        });
    *end = steps_.size();
}

void PaidTour::frame() {
    if (at_ >= steps_.size()) return;
    if (last_ >= 0 && now() - last_ < kStepGap) return;
    const Step& s = steps_[at_];
    if (!s.ready()) return;
    const std::string line = s.act();
    if (!line.empty()) Log::info("paid tour: ", line);
    ++at_;
    if (jump_) at_ = *std::exchange(jump_, std::nullopt);
    last_ = now();
}
