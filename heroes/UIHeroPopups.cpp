/*
 * Runs the popups that open on a tapped hero card, the overlay that swaps a hero into the team,
 * and two small helpers of the hero page. A popup builds its controls in awake; its opener then
 * places it, hands it the card through GetOnclickData and calls Angle. GetOnclickData stores the
 * card and picks the button, and SetDetail later uses both the stored card and type to fill and
 * show UIHeroDetail. The use button leads to UIChangeHero::Open, which locks the hero list until
 * the overlay closes again.
 */
#include "heroes/UIHeroPopups.h"

#include <algorithm>

#include "core/app/GameMain.h"
#include "core/data/HeroUpSD.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "heroes/HeroPageView.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;
using hero_pd = Protocal::hero_pd;

namespace {

bool live(const GameObject* o) { return o && o->alive(); }

void shown(GameObject* o, bool on) {
    if (live(o)) o->set_active(on);
}

// The cards and coins of the card's next level.
bool next_level(const UIHeroSlot& card, uint32_t& need, uint32_t& coins) {
    // Both outputs start at zero, so callers that ignore the result still read defined numbers
    // when the growth data or the table is absent.
    need = coins = 0;
    if (!card.heroGrowupDatas || !card.heroStaticDatas || !HeroUpSD::inst) return false;
    return HeroUpSD::inst->GetLevelUpConsume(uint32_t(std::max(card.heroStaticDatas->quality, 0)),
                                            card.heroGrowupDatas->lvl, need, coins);
}

}  // namespace

// ---- shared ----

UIHeroSlot* HeroPopupBase::PopupCard() const {
    // The stored handle wins; otherwise child 0 counts, provided it carries a UIHeroSlot. Null
    // when neither gives a card, so callers test the result.
    if (UIHeroSlot* card = mPopupCard.get()) return card;
    GameObject* o = game_object();
    return o->child_count() > 0 ? o->child(0)->get_component<UIHeroSlot>() : nullptr;
}

void HeroPopupBase::Build() {
    GameObject* root = game_object();
    // Drawn above the hero page: a body first, then the card that repeats the tapped hero, then the buttons.
    widgets::ensure_canvas(root, kSortOrder);
    // Each part is made just when it is not there yet, so controls that were already assigned keep
    // their look and only get their listeners below.
    if (!PopupCard()) {
        widgets::image(root, "body", kBodySize, {0, -40}, kit::palette::kCream);
        mPopupCard = UIHeroSlot::Make(root, "slot", {180, 240}, {0, 70}, 0, 0);
    }
    if (!btnInformation) btnInformation = kit::labelled_button(root, "btnInformation", "信息", {220, 90}, {0, -115}, kit::Tone::Info).button;
    if (!btnShengji) {
        // The caption above, the coin cost (the third child) below.
        kit::LabelButton up = kit::labelled_button(root, "btnShengji", "升级", {220, 110}, {0, -115}, kit::Tone::Reward, "coin");
        btnShengji = up.button;
        if (auto* caption = up.label->game_object()->get_component<engine::ui::RectTransform>()) {
            caption->set_size_delta({200, 44});
            caption->set_anchored_position({0, 24});
        }
        if (auto* icon = up.icon->game_object()->get_component<engine::ui::RectTransform>()) {
            icon->set_size_delta({40, 40});
            icon->set_anchored_position({-50, -24});
        }
        // Has to end up at child index 2 of the button: ShowButtons writes the price there by
        // index, not by name.
        kit::label(btnShengji->game_object(), "cost", "", {120, 44}, {20, -24}, kit::kSmallSize, false);
    }
    if (!topPoint) topPoint = widgets::rect(root, "topPoint", {1, 1}, {0, 200});
    if (!downPoint) downPoint = widgets::rect(root, "downPoint", {1, 1}, {0, -150});
    // Both buttons share one place and one action. SetDetail is virtual, so the concrete popup
    // decides at click time which parts of the detail page appear.
    btnInformation->on_click().add_listener([this] { SetDetail(); });
    btnShengji->on_click().add_listener([this] { SetDetail(); });
}

// Exactly one of the two buttons is active afterwards when both exist. The coins are written for
// the upgrade case alone, so the information case can pass 0.
void HeroPopupBase::ShowButtons(bool upgrade, uint32_t coins) {
    if (btnInformation) btnInformation->game_object()->set_active(!upgrade);
    if (!btnShengji) return;
    btnShengji->game_object()->set_active(upgrade);
    if (upgrade && btnShengji->game_object()->child_count() > 2)
        if (auto* text = btnShengji->game_object()->child(2)->get_component<engine::ui::Text>())
            text->set_text(std::to_string(coins));
}

// Fills the detail page completely before showing it. If the page, the card or its static data is
// gone, nothing opens, but the popup still closes.
void HeroPopupBase::OpenDetail(bool down_page, bool use_button) {
    AudioMgr::Click();
    UIHeroDetail* detail = UIHeroDetail::inst;
    UIHeroSlot* card = mCurrentSlot.get();
    if (detail && card && card->heroStaticDatas) {
        // The page's own card gets the same growth data as the page, so its level and card count
        // match the numbers beside it.
        if (UIHeroSlot* own = detail->Card()) own->SetData(card->heroGrowupDatas);
        detail->SetData(card->heroGrowupDatas, *card->heroStaticDatas);
        detail->ShowPrice(card->mGradeUpCoins);
        detail->mCurrentSlot = card;
        shown(detail->downPage.get(), down_page);
        detail->OpenDownPage = down_page;
        if (detail->btnUse) detail->btnUse->game_object()->set_active(use_button);
        page::show(detail);
    }
    game_object()->set_active(false);
}

// Shifts the popup back between the list's upper and lower marks. It measures world positions, so
// the popup must already stand at its final place when this is called.
void HeroPopupBase::Angle() {
    if (HeroPageView* view = HeroPageView::inst) {
        if (!Content) Content = view->content;
        if (!mScrollbar) mScrollbar = view->mScrolView;
        if (!firPoint) firPoint = view->listTop;
        if (!secPoint) secPoint = view->listBottom;
    }
    if (!live(topPoint) || !live(downPoint) || !live(firPoint) || !live(secPoint)) return;
    GameObject* self = game_object();
    const float top = topPoint->position().y, low = downPoint->position().y;
    const float upper = firPoint->position().y, lower = secPoint->position().y;
    const float scroll = mScrollbar && mScrollbar->alive() ? mScrollbar->vertical_normalized_position() : 1.0f;
    float d = 0;
    bool limit_ok = false;
    // With the popup's top at 5.0 and the upper mark at 4.2, d is -0.8 and the popup moves down by
    // 0.8. The lower edge works the other way round and gives a positive d.
    if (top > upper) {
        d = -(top - upper);
        limit_ok = scroll > kTopValue;
    } else if (low < lower) {
        d = lower - low;
        limit_ok = scroll < kBottomValue;
    } else {
        return;
    }
    engine::move_y_to(self, self->position().y + d, kMoveSeconds);
    // The list moves by the same d, which keeps the popup beside its card. When the list is
    // already scrolled to the end concerned, the popup moves alone.
    if (limit_ok || !live(Content)) return;
    engine::move_y_to(Content, Content->position().y + d, kMoveSeconds);
}

// ---- UIHeroPopup ----

UIHeroPopup::~UIHeroPopup() {
    // Clears the pointer only while it still names this popup, so destroying an older one does not
    // unregister its successor.
    if (inst == this) inst = nullptr;
}

void UIHeroPopup::awake() {
    inst = this;
    Build();
}

void UIHeroPopup::GetOnclickData(int type, UIHeroSlot* card) {
    if (!card || !card->heroStaticDatas) {
        engine::Log::exception("UIHeroPopup: no hero card to show");
        return;
    }
    UIHeroSlot* own = PopupCard();
    if (type == UIHeroSlot::kNotOwned) {
        ShowButtons(false, 0);
        if (own) own->SetData(card->heroGrowupDatas);
    } else if (type == UIHeroSlot::kTeam) {
        if (own) own->SetData(card->heroGrowupDatas);
        uint32_t need = 0, coins = 0;
        next_level(*card, need, coins);
        const hero_pd h = card->heroGrowupDatas.value_or(hero_pd{});
        // Upgrading needs enough cards and a level below the maximum. With 20 cards needed, 25
        // cards show the upgrade button and 19 show the information button.
        ShowButtons(!(h.cards < need || h.lvl >= UIheromainpage::Max_Lvl), coins);
    }
    Type = type;
    // SetDetail runs later, on a button click, and finds the hero only through this handle and
    // Type.
    mCurrentSlot = card;
}

void UIHeroPopup::SetDetail() { OpenDetail(Type != UIHeroSlot::kNotOwned, false); }

// ---- UIHeroPopup2 ----

UIHeroPopup2::~UIHeroPopup2() {
    if (inst == this) inst = nullptr;
}

void UIHeroPopup2::awake() {
    inst = this;
    Build();
    if (!btnUse) btnUse = kit::labelled_button(game_object(), "btnUse", "使用", {220, 90}, {0, -215}).button;
    btnUse->on_click().add_listener([this] { ChangeHeroBtn(); });
}

void UIHeroPopup2::GetOnclickData(const HeroSD::Record& hero, int type, UIHeroSlot* card) {
    if (card) {
        uint32_t need = 0, coins = 0;
        next_level(*card, need, coins);
        const hero_pd h = card->heroGrowupDatas.value_or(hero_pd{});
        // For whole levels, above Max_Lvl - 1 is the same test as the "at least Max_Lvl" in
        // UIHeroPopup.
        ShowButtons(!(h.cards < need || h.lvl > UIheromainpage::Max_Lvl - 1), coins);
        if (UIHeroSlot* own = PopupCard()) own->SetData(card->heroGrowupDatas);
    }
    // A copy of the record, so ChangeHeroBtn does not depend on the card still being there.
    r = hero;
    Type = type;
    mCurrentSlot = card;
}

void UIHeroPopup2::SetDetail() { OpenDetail(true, true); }

void UIHeroPopup2::ChangeHeroBtn() {
    AudioMgr::Click();
    if (r) UIChangeHero::Open(uint32_t(std::max(r->id, 0)));
    game_object()->set_active(false);
}

// ---- UIChangeHero ----

void UIChangeHero::awake() {
    engine::SingleInstance<UIChangeHero>::awake();
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 14);
    if (!mCheckSlot) {
        UIHeroSlot* card = UIHeroSlot::Make(root, "mCheckSlot", {180, 240}, {0, -300}, 0, 0);
        mCheckSlot = card->game_object();
    }
    if (!btnClose) {
        kit::IconButton x = kit::icon_button(root, "btnClose", "", {96, 96}, {450, -300});
        x.icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::pictures::kClose));
        btnClose = x.button;
    }
    btnClose->on_click().add_listener([this] { Close(); });
}

void UIChangeHero::Open(uint32_t sid) {
    UIChangeHero* overlay = inst;
    UIheromainpage* page = UIheromainpage::instance;
    if (!overlay || !overlay->alive()) return;
    // This is the namespace page, although a local variable has the same name: a name before :: is
    // looked up among namespaces and types only.
    page::show(overlay);
    if (page) {
        const auto& outside = page->mHeroGroup2;
        const auto it = std::find_if(outside.begin(), outside.end(), [sid](const hero_pd& h) { return h.sid == sid; });
        if (it != outside.end())
            if (GameObject* slot = overlay->mCheckSlot.get())
                if (UIHeroSlot* card = slot->get_component<UIHeroSlot>()) card->SetData(std::optional<hero_pd>(*it));
        // Every way of closing the overlay has to switch scrolling on again: Close, the back key
        // in update, and the delayed call a hero card makes after a swap.
        page->SetListScrolling(false);
    }
    if (HeroPageView* view = HeroPageView::inst; view && live(view->content))
        engine::local_move_y_to(view->content, view->TopLocalY(), kListSeconds);
}

void UIChangeHero::Close() {
    AudioMgr::Click();
    if (UIheromainpage* page = UIheromainpage::instance) page->SetListScrolling(true);
    game_object()->set_active(false);
}

// Tied to activation rather than to Open and Close, so the flag also falls when a card hides the
// overlay directly.
void UIChangeHero::on_enable() { GameMain::mSecPage = true; }

void UIChangeHero::on_disable() { GameMain::mSecPage = false; }

void UIChangeHero::update() {
    if (!world().service<engine::ui::Input>().back_pressed()) return;
    game_object()->set_active(false);
    if (UIheromainpage* page = UIheromainpage::instance) page->SetListScrolling(true);
}

// ---- herogroup ----

void herogroup::Refresh() {
    GameObject* row = game_object();
    // The first call only records, so it must come before anything moves the cards; later calls
    // restore. Places belong to child indices, not to particular cards, and children beyond the
    // recorded count are left alone.
    if (!recorded_) {
        recorded_ = true;
        pos.clear();
        for (size_t i = 0; i < row->child_count(); ++i) pos.push_back(row->child(i)->local_position());
    }
    for (size_t i = 0; i < row->child_count() && i < pos.size(); ++i)
        if (!(row->child(i)->local_position() == pos[i])) row->child(i)->set_local_position(pos[i]);
}

// ---- boxMessage ----

void boxMessage::SetHeroData(const HeroSD::Record& hero) {
    heroStaticDatas = hero;
    if (heroIcon && heroIcon->alive()) {
        heroIcon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(hero.icon));
        heroIcon->set_enabled(true);
    }
    if (heroName && heroName->alive()) heroName->set_text(hero.name);
}

void boxMessage::start() {
    if (HeroPageView* view = HeroPageView::inst) {
        mReadMesBox1 = view->readMes;
        mReadMesBox2 = view->readMes2;
    }
    GameObject* o = game_object();
    if (o->child_count() > 0) currentImage = o->child(0)->get_component<engine::ui::Image>();
    TouchDownEL* touch = TouchDownEL::get(o);
    // The press closes both boxes first, so the tap that follows opens messageBox without another
    // one left over.
    touch->onDown = [this] {
        shown(mReadMesBox1, false);
        shown(mReadMesBox2, false);
    };
    touch->onClick = [this] {
        // The tap counts only while the image on child 0 is visible; with that image hidden or
        // absent the box stays closed.
        if (currentImage && currentImage->alive() && currentImage->is_active_and_enabled()) shown(messageBox, true);
    };
}
