#include "app/ShopTour.h"

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/app/Servers.h"
#include "core/protocol/ShopMsg.h"
#include "engine/log.h"
#include "match/UIfightmainpage.h"
#include "shop/PayMgr.h"

using engine::Log;

void ShopTour::next(Step s) {
    step_ = s;
    at_ = now();
}

void ShopTour::frame() {
    if (at_ >= 0 && now() - at_ < kStepGap) return;
    switch (step_) {
        case Step::login: {
            const UIfightmainpage* lobby = UIfightmainpage::inst;
            if (!UILogin::LoginCmpt || !lobby || !lobby->game_object()->active_in_hierarchy()) return;
            const auto& res = UILogin::loginRes;
            Log::info("shop tour: diamonds ", Playerdata::Keys, ", month card ", res.mc_buy, ", claimed today ",
                      res.mc_rewards_today);
            next(Step::diamonds);
            return;
        }
        case Step::diamonds:
            if (!PayMgr::Begin()) return;
            answer_ = NetSession::Listen<on_shop_diamond::res>([this](NetSession*, const on_shop_diamond::res& res) {
                PayMgr::Done();
                if (res.error != 0) Log::info("shop tour: refused: 206 error ", res.error);
                else Log::info("shop tour: diamond pack ", kDiamondPack, ": +", res.add_diamond, " diamonds");
                Playerdata::Keys += int(res.add_diamond);
                next(Step::month_card);
            });
            {
                on_shop_diamond req;
                req.sid = kDiamondPack;
                Servers::SendMsg(req);
            }
            next(Step::diamonds_wait);
            return;
        case Step::month_card:
            if (!PayMgr::Begin()) return;
            answer_ = NetSession::Listen<buy_mc::res>([](NetSession*, const buy_mc::res& res) {
                PayMgr::Done();
                if (res.error != 0) {
                    Log::info("shop tour: refused: 212 error ", res.error);
                    return;
                }
                Log::info("shop tour: month card bought (co-op ", res.cur_times, "/", res.max_times, ")");
                // The purchase day is claimed at once.
                Servers::SendMsg<rec_mc>();
            });
            claim_ = NetSession::Listen<rec_mc::res>([this](NetSession*, const rec_mc::res& res) {
                if (res.error != 0) Log::info("shop tour: refused: 214 error ", res.error);
                else Log::info("shop tour: month card day ", res.days, ": +", res.diamonds, " diamonds");
                Playerdata::Keys += int(res.diamonds);
                next(Step::done);
                Log::info("shop tour: done");
            });
            Servers::SendMsg<buy_mc>();
            next(Step::month_card_wait);
            return;
        case Step::diamonds_wait:
        case Step::month_card_wait:
        case Step::done: return;
    }
}
