// What the paid-activity pages (first purchase, the two purchase activities, the two cumulative pages)
// reach above the shop: the shared reward popup, the chest reveal, the lobby's entry buttons and the
// account's creation time. app/ fills the seam at start-up.
//
// PaidReveal, on an object that is never hidden, follows the reveal: when it starts, the first-purchase
// and cumulative pages move out of view; when it ends, they come back and a purchase page that left view
// for a chest reward comes back with its deferred popup.
#pragma once

#include <cstdint>
#include <functional>

#include "core/protocol/LoginMsg.h"
#include "engine/object.h"
#include "engine/seam.h"

class PaidLinks {
public:
    using Next = std::function<void()>;
    // The lobby's entry buttons the pages show, hide and mark.
    enum class Entry { first_pay, buy_active, cumulative, new_cumulative };

    class Pages {
    public:
        // The reward popup: coins, the premium currency, or a hero with the count gained; next (when
        // given) runs once when the player closes it.
        virtual void ShowCoins(int count, Next next) = 0;
        virtual void ShowDiamonds(int count, Next next) = 0;
        virtual void ShowHero(const Protocal::hero_pd& hero, int count, Next next) = 0;
        // A chest reveal is on screen.
        [[nodiscard]] virtual bool RevealShown() = 0;
        virtual void ShowEntry(Entry entry, bool shown) = 0;
        virtual void EntryRedPoint(Entry entry, bool shown) = 0;
        // An entry's activity window ends at end_time (UTC seconds): the lobby counts down on its button
        // (the purchase activity and the cumulative recharge).
        virtual void EntryWindow(Entry entry, uint64_t end_time) = 0;
        // The account's creation, UTC seconds (0 while unknown).
        [[nodiscard]] virtual uint64_t AccountCreated() = 0;

    protected:
        ~Pages() = default;
    };
    static inline engine::Seam<Pages> pages{"paid-activity pages (PaidLinks::Pages)"};

    // The seam's implementation, or null (logged) when unfilled.
    static Pages* get() { return pages.get(); }
};

// Follows the chest reveal for the paid-activity pages (see above). One per main scene.
class PaidReveal : public engine::Component {
public:
    // A reveal started or ended: what the pages do then.
    static void Started();
    static void Ended();

protected:
    void update() override;

private:
    bool shown_ = false;
};
