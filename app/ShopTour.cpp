/*
 * Goes through the shop's offers one after another as a state machine. A step makes its taps, then
 * hands wait() a test, a report and the step to follow; while a test is set, frame() only polls it
 * and does not enter the switch. Values such as index_, before_ and version_ are fields because
 * the test and the report run in later frames. A test that stays false for longer than
 * kStepSeconds ends the tour, but a step that cannot make its taps yet is retried without limit.
 */
#include "app/ShopTour.h"

#include "app/TourActions.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/platform/channel.h"
#include "engine/log.h"
#include "match/UIfightmainpage.h"
#include "progression/BaoxiangAlert.h"
#include "progression/baoxiangpage.h"
#include "shop/BuyAlert.h"
#include "shop/PayMgr.h"
#include "shop/UIshopmainpage.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

namespace {

using namespace tour;

// The purchase dialog the step's tap opened: its buy button.
bool buy() {
    BuyAlert* dialog = BuyAlert::inst;
    // On false the caller returns without setting a test, so the whole step, including the tap
    // that should open the dialog, runs again on the next frame.
    if (!page::shown(dialog)) return false;
    press(dialog->btn_Buy.button);
    return true;
}

UIshopmainpage* shop() {
    UIshopmainpage* s = UIshopmainpage::inst;
    // A hidden shop page gives null just like a missing one, so the steps and their tests need a
    // single check.
    return s && shown(s->game_object()) ? s : nullptr;
}

}  // namespace

void ShopTour::next(Step s) {
    step_ = s;
    at_ = now();
    // With the test cleared, frame() goes back to the switch once the step gap has passed.
    done_ = nullptr;
}

void ShopTour::wait(std::function<bool()> done, std::function<void()> report, Step then) {
    // step_ stays as it is during the wait, so a "stuck at" line names the step that made the tap.
    // The following step is entered only when the test holds.
    done_ = std::move(done);
    report_ = std::move(report);
    then_ = then;
    waiting_since_ = now();
}

void ShopTour::frame() {
    if (done_) {
        if (done_()) {
            done_ = nullptr;
            // The report has to run before the following step, which may overwrite index_ or
            // before_.
            if (report_) report_();
            next(then_);
        } else if (now() - waiting_since_ > kStepSeconds) {
            Log::info("shop tour: stuck at ", int(step_));
            // Without a test and with step_ at done, later frames do nothing; the report is left
            // out because its result never came.
            done_ = nullptr;
            step_ = Step::done;
        }
        return;
    }
    if (at_ >= 0 && now() - at_ < kStepGap) return;
    UIshopmainpage* s = shop();
    switch (step_) {
        case Step::login: {
            const UIfightmainpage* lobby = UIfightmainpage::inst;
            if (!UILogin::LoginCmpt || !lobby || !shown(lobby->game_object())) return;
            const auto& res = UILogin::loginRes;
            Log::info("shop tour: diamonds ", Playerdata::Keys, ", coins ", Playerdata::Coins, ", month card ", res.mc_buy,
                      ", claimed today ", res.mc_rewards_today, ", first pay ", res.firstPay, ", emotes ", res.emojis.size());
            // The test bridge plays its ads (a config with adBtn 1 would grant them unplayed and hide the
            // list's refresh).
            if (channel::inst) channel::inst->cur_config.adBtn = 0;
            if (UIselectbtns::inst && UIselectbtns::inst->UIshopToggle) UIselectbtns::inst->UIshopToggle->set_is_on(true);
            // The list counts as loaded once its version and the first slot's count are both
            // nonzero.
            wait([] { return shop() && shop()->version != 0 && shop()->mSlots[0]->count != 0; },
                 [] { Log::info("shop tour: list version ", shop()->version); }, Step::tab);
            return;
        }
        // Passing through this step adds one more step gap between the list's arrival and the
        // first purchase.
        case Step::tab: next(Step::slot); return;
        case Step::slot: {
            if (!s) return;
            // The first slot not bought that the coins pay for.
            for (index_ = 0; index_ < s->mSlots.size(); ++index_) {
                const ShopEveryDayRewards* slot = s->mSlots[index_];
                // The price is multiplied by the count: 50 with a count of 20 needs 1000 coins.
                // The product is formed in 64 bits, and a negative balance counts as 0, since the
                // unsigned cast would make it huge.
                if (!slot->bought() && uint64_t(slot->price) * slot->count <= uint64_t(std::max(Playerdata::Coins, 0))) break;
            }
            // index_ equal to the size means that no slot qualified. Otherwise it stays on the
            // chosen slot for the test and the report.
            if (index_ == s->mSlots.size()) {
                Log::info("shop tour: no slot to buy");
                next(Step::refresh);
                return;
            }
            press(s->mSlots[index_]->mButton);
            if (!buy()) return;
            wait([this] { return shop() && shop()->mSlots[index_]->bought(); },
                 [this] {
                     const ShopEveryDayRewards* slot = shop()->mSlots[index_];
                     Log::info("shop tour: slot ", index_, " bought: ", slot->mRewardsType, " x", slot->count);
                 },
                 Step::refresh);
            return;
        }
        case Step::refresh:
            if (!s) return;
            if (!s->ShopBtnStata) {
                Log::info("shop tour: the list's refresh cools down: ", s->btn_shop.label->text());
                next(Step::keys);
                return;
            }
            version_ = s->version;
            press(s->btn_shop.button);
            // Both must hold: the button has gone into its cooldown, and the list has another
            // version than before the tap.
            wait([this] { return shop() && !shop()->ShopBtnStata && shop()->version != version_; },
                 [] { Log::info("shop tour: list refreshed: version ", shop()->version); }, Step::keys);
            return;
        case Step::keys:
            if (!s) return;
            if (s->KeyCounts == 0) {
                Log::info("shop tour: no free diamonds left");
                next(Step::emote);
                return;
            }
            before_ = Playerdata::Keys;
            // Here index_ holds the number of claims left, not a position: with 3 left, the test
            // waits until the page shows 2 or fewer.
            index_ = s->KeyCounts;
            press(s->btn_LGkeys.button);
            wait([this] { return shop() && shop()->KeyCounts < index_; },
                 [this] { Log::info("shop tour: free diamonds: +", Playerdata::Keys - before_, ", ", shop()->KeyCounts, " left"); },
                 Step::emote);
            return;
        case Step::emote:
            if (!s) return;
            // Passes over cells with sid 0 and cells whose owned mark is shown.
            for (index_ = 0; index_ < s->mBQ.size(); ++index_)
                if (s->mBQ[index_].sid != 0 && !shown(s->mBQ[index_].owned)) break;
            if (index_ == s->mBQ.size()) {
                Log::info("shop tour: no emote to buy");
                next(Step::coins);
                return;
            }
            press(s->mBQ[index_].button);
            if (!buy()) return;
            wait([this] { return shop() && shown(shop()->mBQ[index_].owned); },
                 [this] { Log::info("shop tour: emote ", shop()->mBQ[index_].sid, " bought"); }, Step::coins);
            return;
        case Step::coins:
            if (!s || s->mCoin_slots.empty()) return;
            // Read before the tap, because the test waits for the balance to differ and the report
            // logs the difference: 500 followed by 1500 gives +1000.
            before_ = Playerdata::Coins;
            press(s->mCoin_slots[0]);
            if (!buy()) return;
            wait([this] { return Playerdata::Coins != before_; },
                 [this] { Log::info("shop tour: coin pack 0: +", Playerdata::Coins - before_, " coins"); }, Step::diamonds);
            return;
        case Step::diamonds:
            // Busy is checked before the tap and again in the test, so this purchase does not
            // start during another payment and the next step does not start during this one.
            if (!s || s->mDiamond_slots.empty() || PayMgr::Busy()) return;
            before_ = Playerdata::Keys;
            press(s->mDiamond_slots[0]);
            if (!buy()) return;
            wait([this] { return Playerdata::Keys != before_ && !PayMgr::Busy(); },
                 [this] { Log::info("shop tour: diamond pack 0: +", Playerdata::Keys - before_, " diamonds"); }, Step::pool);
            return;
        case Step::pool:
            if (!s || PayMgr::Busy()) return;
            // The tile opens the chest dialog, whose card-pool button buys; the cards come in the reveal.
            press(s->mThirTbox.button);
            if (!page::shown(baoxiangpage::inst)) return;
            press(baoxiangpage::inst->mCardpoolBtn.button);
            wait([] { return page::shown(BaoxiangAlert::inst) && !PayMgr::Busy(); },
                 [] {
                     uint32_t cards = 0;
                     // Adds up the cards of each entry in the reveal: entries of 10, 4 and 1 are
                     // logged as 15 cards.
                     for (const auto& h : BaoxiangAlert::inst->mHeros) cards += h.cards;
                     Log::info("shop tour: card pool ", kCardPool, ": ", cards, " cards");
                 },
                 Step::pool_reveal);
            return;
        case Step::pool_reveal:
            // Item by item, the summary, then closed (back on the shop page): a tap counts after the reveal's gap.
            if (BaoxiangAlert* reveal = BaoxiangAlert::inst; page::shown(reveal)) {
                if (reveal->t > BaoxiangAlert::kTapGap) press(reveal->mBgButton);
                // Stays in this step for as long as the reveal is up, so the taps carry on through
                // its items. No test is set here, so there is no time limit.
                return;
            }
            next(Step::month_card);
            return;
        case Step::month_card:
            if (!s || PayMgr::Busy()) return;
            if (s->mc_) {
                Log::info("shop tour: the month card is on already");
                next(Step::first_pack);
                return;
            }
            before_ = Playerdata::Keys;
            press(s->btn_RecRewards.button);
            // The claim is taken as answered when the button's background turns grey; only then
            // are the days left and the gain in diamonds read.
            wait([] { return shop() && shop()->Greyed(shop()->btn_RecRewards.background); },
                 [this] {
                     Log::info("shop tour: month card: day claimed, ", shop()->mDayCount->text(), " days left, +",
                               Playerdata::Keys - before_, " diamonds");
                 },
                 Step::first_pack);
            return;
        case Step::first_pack:
            if (!s || PayMgr::Busy()) return;
            // A hidden mShouchongObj is read as bought, both here and in the test that follows the
            // purchase.
            if (!shown(s->mShouchongObj)) {
                Log::info("shop tour: the first-purchase pack is bought already");
                next(Step::done);
                Log::info("shop tour: done");
                return;
            }
            before_ = Playerdata::Keys;
            press(s->mShouchongPrice.button);
            wait([] { return shop() && !shown(shop()->mShouchongObj); },
                 [this] {
                     Log::info("shop tour: first-purchase pack: +", Playerdata::Keys - before_, " diamonds");
                     // Logged from the report because the done step itself does nothing.
                     Log::info("shop tour: done");
                 },
                 Step::done);
            return;
        case Step::done: return;
    }
}
