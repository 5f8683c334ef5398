/*
 * Plays the tour as a state machine that runs at most one step a frame. A step checks that the
 * page it needs is up, taps or logs, and calls next(), which also stamps the time that ready()
 * measures kStepGap from. A step whose page is not there yet returns without next() and is tried
 * again on a later frame. The taps call the cards' and buttons' own handlers, so the pages react
 * as they would to a player.
 */
#include "app/HeroTour.h"

#include "app/TourActions.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "heroes/HeroLvlupPage.h"
#include "heroes/HeroPageView.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "match/UIfightmainpage.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

namespace {

using namespace tour;

// Runs the card's handlers directly, press before click as in a real touch. A null card or one
// without a TouchDownEL is passed over.
void tap_card(UIHeroSlot* card) {
    if (TouchDownEL* t = card ? card->game_object()->get_component<TouchDownEL>() : nullptr) {
        if (t->onDown) t->onDown();
        if (t->onClick) t->onClick();
    }
}

// A null, destroyed or hidden button is skipped without a word, and the calling step carries on to
// its next line.
void click(engine::ui::Button* b) {
    if (b && b->alive() && shown(b->game_object())) b->on_click().invoke();
}

// 0 stands for a missing card or a card without hero data.
uint32_t sid_of(const UIHeroSlot* card) { return card && card->heroGrowupDatas ? card->heroGrowupDatas->sid : 0; }

}  // namespace

// Joins the sids in the page's order; an empty place counts as 0, so heroes 101, none and 103 give
// "101 0 103". Without the page the text is empty.
std::string HeroTour::team() {
    std::string out;
    if (UIheromainpage* page = UIheromainpage::instance)
        for (const auto& h : page->ReturnCurrentHeros()) out += (out.empty() ? "" : " ") + std::to_string(h ? h->sid : 0);
    return out;
}

void HeroTour::frame() {
    if (!ready()) return;
    UIheromainpage* page = UIheromainpage::instance;
    HeroPageView* view = HeroPageView::inst;
    UIselectbtns* bar = UIselectbtns::inst;
    // The steps below use these three without checking them again.
    if (!page || !view || !bar) return;
    switch (step_) {
        case Step::login: {
            if (!UILogin::LoginCmpt || !page->CompleteGetdata || !UIfightmainpage::inst || !shown(UIfightmainpage::inst->game_object()))
                return;
            const UIHeroSlot* first = page->TeamCard(page->mHeroTeamsIndex, 0);
            Log::info("hero tour: team ", team(), "; hero ", sid_of(first), " at level ",
                      first && first->heroGrowupDatas ? first->heroGrowupDatas->lvl : 0);
            next(Step::tab);
            return;
        }
        case Step::tab:
            Log::info("hero tour: hero tab");
            if (bar->UIheroToggle) bar->UIheroToggle->set_is_on(true);
            next(Step::use);
            return;
        case Step::use: {
            if (!shown(page->game_object())) return;
            // The first grid card is the hero to bring in; team index 1 is the second member, the
            // one replaced.
            UIHeroSlot* owned = view->GridCard(0, 0);
            UIHeroSlot* member = page->TeamCard(page->mHeroTeamsIndex, 1);
            if (!owned || !member) {
                Log::info("hero tour: no owned hero outside the team");
                next(Step::detail);
                return;
            }
            Log::info("hero tour: use ", sid_of(owned), " in place of ", sid_of(member));
            // The order matters: click() only presses a shown button, so the card's tap has to
            // bring up the popup first, and the member is tapped once "use" was chosen. All three
            // happen in one frame.
            tap_card(owned);
            if (UIHeroPopup2* popup = UIHeroPopup2::inst) click(popup->btnUse);
            tap_card(member);
            next(Step::swap);
            return;
        }
        case Step::swap:
            // The flag going up is the sign that the swap began; until then the tour stays in this
            // step.
            if (!page->changing) return;
            Log::info("hero tour: swap animation");
            next(Step::swapped);
            return;
        case Step::swapped:
            // at_ is when the animation was noticed: seen at 10.0 s, the team is read at 11.0 s at
            // the earliest, and later if the page is still changing.
            if (page->changing || now() - at_ < kSwapWait) return;
            Log::info("hero tour: team ", team());
            next(Step::detail);
            return;
        case Step::detail: {
            UIHeroSlot* first = page->TeamCard(page->mHeroTeamsIndex, 0);
            UIHeroPopup* popup = UIHeroPopup::inst;
            if (!first || !popup) return;
            tap_card(first);
            Log::info("hero tour: detail of ", sid_of(first), " at level ",
                      first->heroGrowupDatas ? first->heroGrowupDatas->lvl : 0);
            // Either button is expected to lead to the detail page, which the next step waits for.
            if (popup->btnShengji && shown(popup->btnShengji->game_object()))
                click(popup->btnShengji);
            else
                click(popup->btnInformation);
            next(Step::upgrade);
            return;
        }
        case Step::upgrade: {
            UIHeroDetail* detail = UIHeroDetail::inst;
            if (!detail || !shown(detail->game_object())) return;
            // The tour ends here with this line as its last; "done" is logged only after a
            // level-up.
            if (!detail->btnUpgrade || !shown(detail->btnUpgrade->game_object())) {
                Log::info("hero tour: no level-up offered");
                next(Step::done);
                return;
            }
            click(detail->btnUpgrade);
            next(Step::levelled);
            return;
        }
        case Step::levelled: {
            HeroLvlupPage* panel = HeroLvlupPage::inst;
            if (!panel || !shown(panel->game_object())) return;
            // The level comes from the panel's own slot and the text from the team card, so the
            // log shows whether both follow the level-up.
            const UIHeroSlot* first = page->TeamCard(page->mHeroTeamsIndex, 0);
            const std::string text = first && first->heroLvl ? first->heroLvl->text() : "";
            Log::info("hero tour: level-up to ", panel->mSlot && panel->mSlot->heroGrowupDatas ? panel->mSlot->heroGrowupDatas->lvl : 0,
                      ", card shows '", text, "', coins ", bar->mCoinsShown);
            next(Step::done);
            Log::info("hero tour: done");
            return;
        }
        case Step::done: return;
    }
}
