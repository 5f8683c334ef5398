/*
 * Turns one chest answer into a walk through its contents. OnOpenResult stores the answer with
 * Take, places the chest, shows the page and steps to the first item; after that OnTap drives Step
 * until touchcounts reaches ItemCount, then Summary, then Close. touchcounts is the cursor shared
 * by the hero and resource steps, and heros gathers the new hero totals as they are shown.
 * on_enable resets the views but leaves the taken result alone, while on_disable empties the
 * lists, so heros must reach the collection before the page is hidden.
 */
#include "progression/BaoxiangAlert.h"

#include <algorithm>

#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/data/Ctt.h"
#include "core/data/HeroSD.h"
#include "core/data/TboxSD.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "progression/BaoxiangSlot.h"
#include "progression/ChestPages.h"
#include "progression/baoxiangpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/UIParticleBurst.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

engine::Seam<ChestPages> ChestPages::seam("chest dialog and reveal pages (ChestPages)");

namespace {

void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}
void shown(const kit::LabelButton& b, bool on) { shown(b.background ? b.background->game_object() : nullptr, on); }

// Walks from the last child down, so the indexes still to visit stay valid whether or not a
// destroyed child leaves its parent at once.
void destroy_children(engine::World& w, GameObject* parent) {
    if (!parent || !parent->alive()) return;
    for (size_t i = parent->child_count(); i-- > 0;) w.destroy(parent->child(i));
}

// The mark is kept per player: pid 1001 gives "1001onclick_right", so accounts on one device don't
// share the open-all offer.
std::string open_all_key() { return std::to_string(UILogin::loginRes.pid) + BaoxiangAlert::kOpenAllMarker; }

// Keys and diamonds share the gem picture.
constexpr const char* kKeyIcon = "gem";

// A summary item: a small hero card, or a resource picture with its name, and the count under it.
GameObject* summary_item(GameObject* row, size_t index, const BaoxiangAlert::Item& item) {
    GameObject* o = widgets::rect(row, "BackpackSlot" + std::to_string(index), {200, 270});
    if (item.hero) {
        UIHeroSlot* card = UIHeroSlot::Make(o, "card", {180, 220}, {0, 20}, 0, 0);
        if (const HeroSD::Record* hero = HeroSD::inst ? HeroSD::inst->find(int(item.sid)) : nullptr) card->SetData(*hero);
    } else {
        widgets::image(o, "card", {180, 220}, {0, 20}, kit::palette::kCream)->set_raycast_target(false);
        // The picture is chosen by comparing names, so Summary must fill the coin item's name from
        // the same language key; any other name gets the key picture.
        kit::icon_button(o, "icon", item.name == LocalLanguage::L("金币") ? "coin" : kKeyIcon, {120, 120}, {0, 50});
        kit::label(o, "name", "", {180, 50}, {0, -40}, kit::kSmallSize, false)->set_text(item.name);
    }
    engine::ui::Text* count = kit::label(o, "count", "", {200, 50}, {0, -115}, kit::kBodySize, false);
    count->set_text(item.count);
    count->set_color(kit::palette::kGold);
    return o;
}

}  // namespace

void BaoxiangAlert::awake() {
    engine::SingleInstance<BaoxiangAlert>::awake();
    Build();
}

void BaoxiangAlert::Build() {
    GameObject* root = game_object();
    kit::Popup popup = kit::make_popup(root, 70);
    popup.dim->set_color({0.05f, 0.06f, 0.1f, 0.92f});

    mBaoxiangPoint = widgets::rect(root, "mBaoxiangPoint", {260, 260}, {0, 640});
    // Over the chest, under the cards.
    mEffectView = widgets::rect(root, "mEffect_box", {260, 260}, {0, 640})->add_component<UIParticleBurst>();
    // Out past the chest's edge.
    mEffectView->reach = 330;
    mEffectView->spark_size = 72;
    mEffect_box = mEffectView->Make(world().service<engine::Resources>().load<engine::Sprite>("ui/kit/sparkle"),
                                    kit::palette::kGold);
    mEffect_box->set_duration(kEffectCycle);
    mEffect_box->set_looping(true);
    mCardArea = widgets::rect(root, "mCardArea", {600, 800}, {0, 20});
    mSlotdata = UIHeroSlot::Make(mCardArea, "mSlotdata", {320, 420}, {0, 0}, 0, 0);
    mItemIcon = kit::icon_button(mCardArea, "mItemIcon", "coin", {260, 260}, {0, 30}).icon;
    mItemName = kit::label(mCardArea, "mItemName", "", {520, 64}, {0, 260}, kit::kTitleSize, false);
    mItemName->set_color(engine::ui::Color::white());
    mItemDesc = kit::label(mCardArea, "mItemDesc", "", {520, 50}, {0, -250}, kit::kSmallSize, false);
    mItemDesc->set_color(engine::ui::Color::white());
    CardsAddShow = kit::label(mCardArea, "CardsAddShow", "", {400, 80}, {0, -320}, kit::kTitleSize, false);
    CardsAddShow->set_color(kit::palette::kGold);

    mTitle = kit::label(root, "mTitle", "获得奖励", {800, 90}, {0, 440}, kit::kTitleSize);
    mTitle->set_color(kit::palette::kGold);
    targetpoints.push_back(widgets::rect(root, "row0", {1000, 280}, {0, 220}));
    targetpoints.push_back(widgets::rect(root, "row1", {1000, 280}, {0, -90}));

    // The tap area lies over the cards and the summary, under the buttons.
    mBg = widgets::stretch(root, "mBg");
    mBg->add_component<engine::ui::Image>()->set_color(engine::ui::Color::clear());
    mBgButton = mBg->add_component<engine::ui::Button>();
    mBgButton->on_click().add_listener([this] { OnTap(); });

    Btn_ = kit::labelled_button(root, "Btn_", "全部打开", {400, 120}, {300, -560}, kit::Tone::Reward, "chest");
    Btn_.button->on_click().add_listener([this] {
        AudioMgr::Click();
        OpenAll();
    });
    HeroCounts = kit::counter(root, "HeroCounts", "chest", {220, 80}, {-380, -560});
    openNext = kit::labelled_button(root, "openNext", "再开一个", {460, 130}, {0, -440}, kit::Tone::Action, "chest");
    openNexttxt = kit::label(root, "openNexttxt", "", {460, 50}, {0, -535}, kit::kSmallSize, false);
    openNexttxt->set_color(engine::ui::Color::white());
    // The count label becomes a child of the button's background, the object that shown(openNext,
    // ...) switches, so both appear and vanish together.
    openNexttxt->game_object()->set_parent(openNext.background->game_object(), true);
    openNext.button->on_click().add_listener([this] { OnOpenNext(); });
    kit::label(root, "hint", "继续", {600, 50}, {0, -800}, kit::kSmallSize)->set_color({1, 1, 1, 0.7f});
}

void BaoxiangAlert::on_enable() {
    // First run: the key item's name by the economy.
    if (name_key.empty()) name_key = Ctt::data_version() == 2 ? LocalLanguage::L("钻石") : LocalLanguage::L("钥匙");
    // The tap gate starts from here, so the first item can't be tapped away in the first 1.5 s
    // either.
    t = 0;
    shown(mTitle->game_object(), false);
    shown(mCardArea, true);
    shown(HeroCounts.root, true);
    // The mark is written by OnTap when a player taps past the last item, so the button is offered
    // from the next reveal on.
    shown(Btn_, world().prefs().get_int(open_all_key()) == 1);
    shown(openNext, false);
    ShowEffect(true);
    if (ChestPages* pages = ChestPages::seam.get()) pages->hide_behind();
    page::hide(baoxiangpage::inst);
}

void BaoxiangAlert::on_disable() {
    touchcounts = 0;
    ClearSummary();
    mHeros.clear();
    heros.clear();
    AllheroSid.clear();
    alrewardheroCards.clear();
    destroy_children(world(), mBaoxiangPoint);
    Model.reset();
    cancel_invoke("Sound");
    // Delayed calls outlive a hidden page: a replay pending now would show the effect of a closed reveal.
    cancel_invoke("Boxeffect");
    mEffect_box->stop();
    mEffectView->follow.reset();
    if (ChestPages* pages = ChestPages::seam.get()) {
        // mFromPage is the source the reveal was first opened from. The open-next branch of
        // OnOpenResult leaves it as it was, unlike from.
        pages->show_after(mFromPage == 3);
        // However the reveal went, the pages it moved out of view come back.
        pages->move_out(false);
    }
}

void BaoxiangAlert::update() { t += float(world().clock().delta_time()); }

void BaoxiangAlert::ShowRewardsMoveOut(bool move) {
    if (ChestPages* pages = ChestPages::seam.get()) pages->move_out(move);
}

// Coins, and keys if there are any, count as one item each: 3 heroes with coins and diamonds make
// 5 items, while a card pool with 3 heroes makes 3.
int BaoxiangAlert::ItemCount() const {
    return int(mHeros.size()) + (ShopCardPool ? 0 : mHaveKeyOrCoin);
}

void BaoxiangAlert::Take(const Protocal::tbox_open_new_req::res& result) {
    mResult = result;
    // 1 means coins only, 2 means coins and keys. The coin item is counted even when the amount is
    // 0; keys become an item only for a diamond amount other than 0.
    mHaveKeyOrCoin = 1;
    mCoinCount = result.rewards.coins;
    mKeyCount = 0;
    if (result.rewards.diamond != 0) {
        mKeyCount = result.rewards.diamond;
        mHaveKeyOrCoin = 2;
    }
    mHeros = result.rewards.heros;
}

// Picks the chest by the result's source and returns false when the source is unknown or its slot
// or pool record can't be found. The old model is destroyed only after that check, so a false
// return changes nothing on screen.
bool BaoxiangAlert::PlaceModel() {
    std::string path;
    bool found = false;
    const TboxSD_Record* box = nullptr;
    switch (from) {
        case 1: {
            // The lobby emptied the slot in the same step; its record is still there.
            Tboxes* boxes = Tboxes::inst;
            const BaoxiangSlot* slot = boxes && TboxIndex >= 0 && size_t(TboxIndex) < boxes->mTboxes.size()
                                           ? boxes->mTboxes[size_t(TboxIndex)]
                                           : nullptr;
            found = slot != nullptr;
            if (slot && slot->mRt) path = slot->mRt->model;
            break;
        }
        case 2:
            found = true;
            box = TboxSD::inst ? TboxSD::inst->find(5) : nullptr;
            break;
        case 3:
            if (ShopCardPool) {
                // Pool box 1 takes record 0 of the table and pool box 2 takes record 4. Any other
                // box index leaves found false, so no reveal is shown.
                const size_t at = mResult && mResult->boxidx == 1 ? 0 : 4;
                const bool pool = mResult && (mResult->boxidx == 1 || mResult->boxidx == 2);
                if (pool && tbox_h::inst && at < tbox_h::inst->records.size()) {
                    found = true;
                    path = tbox_h::inst->records[at].model;
                }
                break;
            }
            [[fallthrough]];
        case 4:
        case 6:
            // A chest the table lacks (the master's hero chests) still shows, with the chest picture.
            found = true;
            box = TboxSD::inst && mResult ? TboxSD::inst->find(int(mResult->boxidx)) : nullptr;
            break;
        default: break;
    }
    if (box) path = box->model;
    if (!found) return false;
    destroy_children(world(), mBaoxiangPoint);
    // The reveal draws the chest as its picture; the model's path names it.
    GameObject* model = kit::icon_button(mBaoxiangPoint, path.empty() ? "chest" : path, "chest", {260, 260}).button->game_object();
    Model = model;
    // The effect follows the model, so this is renewed whenever the model is replaced; on_disable
    // drops it again.
    mEffectView->follow = model;
    return true;
}

// The call goes by the name "Sound" so that on_disable can cancel it, and the audio manager is
// looked up only when the call fires.
void BaoxiangAlert::CardSoundLater() {
    invoke("Sound", 1.1, [] {
        if (AudioMgr* audio = AudioMgr::inst) audio->GetCardsSound();
    });
}

void BaoxiangAlert::ShowEffect(bool on) {
    // A system shown plays from the start of its cycle by itself; play() for one that was shown already.
    shown(mEffect_box->game_object(), on);
    if (on) mEffect_box->play();
    else mEffect_box->stop();
}

// There are two ways through. An open-next result that arrives while the reveal is up swaps the
// contents and goes straight to the summary; any other result starts a reveal from its first item,
// or backs out if there is no chest to place.
void BaoxiangAlert::OnOpenResult(const Protocal::tbox_open_new_req::res& result, bool cardpool) {
    ShowRewardsMoveOut(true);
    from = result.from;
    if (page::shown(this) && from == 2) {
        // Open-next: the first chest's cards go to the collection before the lists are cleared.
        if (UIheromainpage* collection = UIheromainpage::instance; collection && !heros.empty()) {
            // This has to come before heros.clear() below, because heros is the only list holding
            // the first chest's new totals.
            collection->RefreshUIHeros(heros);
            if (collection->mView) collection->mView->RefreshTwoGroupHeros();
        }
        shown(openNext, false);
        touchcounts = 0;
        ClearSummary();
        AllheroSid.clear();
        alrewardheroCards.clear();
        heros.clear();
        Take(result);
        // Restarts both gates, so neither a tap nor the open-next button acts on the new summary
        // straight away.
        t = 0;
        OpenAll();
        return;
    }
    Take(result);
    touchcounts = 0;
    ShopCardPool = cardpool;
    OnclickEnd = false;
    mFromPage = from;
    if (!PlaceModel()) {
        Log::info("chest reveal: nothing to show for a result from ", from, " (", result.boxidx, ")");
        // Nothing shows: the pages moved out of view come back.
        ShowRewardsMoveOut(false);
        return;
    }
    // n counts a coin item even for a card pool, which doesn't show one; that is why the pool's
    // counter below starts one lower. With 3 heroes and coins n is 4 and the counter reads 3, the
    // items left after the first. A pool with 3 heroes also has n = 4 but reads 2.
    const int n = int(mHeros.size()) + mHaveKeyOrCoin;
    mAllHeroCounts = n - 1;
    mCountShown = ShopCardPool ? n - 2 : n - 1;
    HeroCounts.set(mCountShown);
    CardSoundLater();
    // Read before page::show, since afterwards the page is up in either case.
    const bool was_shown = page::shown(this);
    page::show(this);
    // For a page that was already up, the old summary is cleared and the view reset is run by
    // hand.
    if (was_shown) {
        ClearSummary();
        on_enable();
    }
    Log::info("chest reveal: ", mCoinCount, " coins, ", mKeyCount, " keys, ", mHeros.size(), " heroes (from ", from,
              ")");
    // The first item appears without a tap.
    if (ItemCount() > 0) Step();
    else Summary();  // a card pool that gave no card: only the summary
}

// Shows the item at touchcounts and moves on by one. Indexes below mHeros.size() are heroes, the
// next one is the coins and the one after that the keys. Callers check touchcounts < ItemCount()
// first, as nothing here stops at the end.
void BaoxiangAlert::Step() {
    if (touchcounts < int(mHeros.size())) HeroStep();
    else ResourceStep();
    HeroCounts.set(mCountShown);
}

void BaoxiangAlert::HeroStep() {
    const Protocal::tbox_reward::hero& gain = mHeros[size_t(touchcounts)];
    UIheromainpage* collection = UIheromainpage::instance;
    // The card gets the new total, not the gain: 12 cards owned and 5 gained make 17, while the
    // text beside it says "X5". Without a collection, level 1 and 0 owned cards are assumed.
    Protocal::hero_pd hero{gain.sid, collection ? collection->FindHeroLvl(gain.sid) : 1,
                           (collection ? collection->FindHeroCards(gain.sid) : 0) + gain.cards};
    // The collection learns the new total at once; the refresh of its views waits until heros is
    // handed over.
    if (collection) collection->RefreshOriginalHero(gain.sid, hero.cards);
    mCardsText = "X" + std::to_string(gain.cards);
    CardsAddShow->set_text(mCardsText);
    shown(mSlotdata->game_object(), true);
    shown(mItemIcon->game_object()->parent(), false);
    mSlotdata->SetData(std::optional<Protocal::hero_pd>(hero));
    const HeroSD::Record* record = HeroSD::inst ? HeroSD::inst->find(int(gain.sid)) : nullptr;
    mItemName->set_text(record ? LocalLanguage::L(record->name) : std::string());
    mItemDesc->set_text("");
    heros.push_back(hero);
    alrewardheroCards.push_back(gain.cards);
    AllheroSid.push_back(gain.sid);
    // Taken before the decrement below, so it is the number of items that follow this one. The
    // pool's extra 1 is the coin item that n counted in OnOpenResult.
    mCountShown = ShopCardPool ? mAllHeroCounts - 1 : mAllHeroCounts;
    ++touchcounts;
    --mAllHeroCounts;
}

void BaoxiangAlert::ResourceStep() {
    // The first index after the heroes is the coins; a later one can only be the keys, since
    // ItemCount allows it only when mHaveKeyOrCoin is 2.
    const bool coins = touchcounts == int(mHeros.size());
    shown(mSlotdata->game_object(), false);
    shown(mItemIcon->game_object()->parent(), true);
    auto& resources = world().service<engine::Resources>();
    mItemIcon->set_sprite(resources.load<engine::Sprite>(kit::icon_path(coins ? "coin" : kKeyIcon)));
    mItemName->set_text(coins ? LocalLanguage::L("金币") : name_key);
    // The small line shows the player's balance from Playerdata, while the large "X" text shows
    // what this chest gave.
    mItemDesc->set_text(LocalLanguage::L("资源卡") + "  " +
                        kit::counter_text(coins ? Playerdata::Coins : Playerdata::Keys));
    mCardsText = "X" + std::to_string(coins ? mCoinCount : mKeyCount);
    CardsAddShow->set_text(mCardsText);
    mCountShown = mAllHeroCounts;
    ++touchcounts;
    --mAllHeroCounts;
}

// An accepted tap does one of three things, tested in this order: bring the next item, show the
// summary once the items have run out, or close once the summary is up. The gate is strict, so a
// tap at exactly 1.5 s is refused, and a refused tap doesn't restart the wait.
bool BaoxiangAlert::OnTap() {
    if (t <= kTapGap) return false;
    t = 0;
    if (touchcounts < ItemCount()) {
        ShowEffect(false);
        // Cancelled before it is scheduled again, so at most one replay is pending.
        cancel_invoke("Boxeffect");
        invoke("Boxeffect", kEffectDelay, [this] { ShowEffect(true); });
        CardSoundLater();
        Step();
        return true;
    }
    if (!OnclickEnd) {
        shown(mCardArea, false);
        shown(Btn_, false);
        engine::Prefs& prefs = world().prefs();
        // Only this path sets the mark; OpenAll doesn't, so the player has to have tapped through
        // a whole chest once.
        prefs.set_int(open_all_key(), 1);
        // With no file name the mark lives in memory only and the save is skipped.
        if (!prefs.file().empty()) prefs.save();
        Summary();
        return true;
    }
    Close();
    return true;
}

// Runs the remaining items through Step rather than jumping to the summary, because HeroStep is
// what fills heros for the collection.
void BaoxiangAlert::OpenAll() {
    while (touchcounts < ItemCount()) Step();
    Summary();
    shown(Btn_, false);
    if (from != 2) return;
    // Without the lobby's pages the points count as 0, so no offer is made. With them, 39 points
    // give no offer and 40 do.
    const int points = ChestPages::seam.get() ? ChestPages::seam.get()->lobby_points() : 0;
    if (points < kSeedPoints) return;
    shown(openNext, true);
    openNexttxt->set_text(LocalLanguage::L("剩余：") + std::to_string(points));
}

// Only sends the request. The reveal stays as it is until the answer comes back to OnOpenResult
// with from 2.
bool BaoxiangAlert::OnOpenNext() {
    if (t < kNextGap) return false;
    AudioMgr::Click();
    Protocal::tbox_open_new_req req;
    req.from = 2;
    Servers::SendMsg(req);
    return true;
}

// The two row objects stay for the next summary and only their children go. showHeros points at
// those children, so it is emptied with them.
void BaoxiangAlert::ClearSummary() {
    for (GameObject* row : targetpoints) destroy_children(world(), row);
    showHeros.clear();
    mSummary.clear();
}

void BaoxiangAlert::Summary() {
    shown(mCardArea, false);
    shown(HeroCounts.root, false);
    shown(mTitle->game_object(), true);
    // Cleared first, so a second call builds the rows anew instead of adding to them.
    ClearSummary();
    for (size_t i = 0; i < mHeros.size(); ++i)
        mSummary.push_back({true, mHeros[i].sid, {}, "X" + std::to_string(mHeros[i].cards)});
    if (!ShopCardPool) {
        mSummary.push_back({false, 0, LocalLanguage::L("金币"), "X" + std::to_string(mCoinCount)});
        if (mHaveKeyOrCoin == 2) mSummary.push_back({false, 0, name_key, "X" + std::to_string(mKeyCount)});
    }
    // Items 1 to 4 on the first row, the rest on the second.
    const size_t first = std::min<size_t>(mSummary.size(), 4);
    const size_t counts[2] = {first, mSummary.size() - first};
    for (size_t i = 0; i < mSummary.size(); ++i) {
        const size_t r = i < 4 ? 0 : 1;
        // Item 4, the fifth, becomes place 0 of the second row.
        const size_t at = r == 0 ? i : i - 4;
        GameObject* item = summary_item(targetpoints[r], i, mSummary[i]);
        // Items stand 240 apart until the row would pass 1000 wide, and are centred on the row.
        // Four items sit at -360, -120, 120 and 360; five on the second row get a pitch of 200 and
        // run from -400 to 400.
        const float pitch = std::min(240.0f, 1000.0f / float(std::max<size_t>(counts[r], 1)));
        const float x = (float(at) - float(counts[r] - 1) / 2) * pitch;
        if (auto* rt = item->get_component<engine::ui::RectTransform>()) rt->set_anchored_position({x, 0});
        showHeros.push_back(item);
    }
    // From here on OnTap closes the reveal instead of building the summary.
    OnclickEnd = true;
}

void BaoxiangAlert::Close() {
    // The handover comes before page::hide, because on_disable empties heros.
    if (UIheromainpage* collection = UIheromainpage::instance) {
        if (!heros.empty()) collection->RefreshUIHeros(heros);
        if (collection->mView) collection->mView->RefreshTwoGroupHeros();
    }
    page::hide(this);
    ShowRewardsMoveOut(false);
    if (ChestPages* pages = ChestPages::seam.get()) pages->purchase_pages_rewarded();
}
