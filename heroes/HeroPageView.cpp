/*
 * Draws the hero page's model as cards and carries an accepted team change into both the model and
 * the cards. awake registers this view with the page and builds the widgets that are still absent;
 * on_enable then draws the grids, the team and the unlock texts, in that order. Both grids take
 * rows of four from a pool per kind and give them back before each redraw, while mAllGethero and
 * mAllNotGethero record the cards in use. A team change answer is checked in full before the lists
 * are edited; then two cards trade places, or Redraw rebuilds everything from the lists.
 */
#include "heroes/HeroPageView.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/app/Playerdata.h"
#include "core/data/AccountLvl.h"
#include "core/data/HeroSD.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll.h"
#include "engine/world.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroPopups.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;
using engine::Log;
using hero_pd = Protocal::hero_pd;
using HeroList = UIheromainpage::HeroList;

namespace {

bool live(const GameObject* o) { return o && o->alive(); }

void shown(GameObject* o, bool on) {
    if (live(o)) o->set_active(on);
}

UIHeroSlot* card_of(GameObject* o) { return live(o) ? o->get_component<UIHeroSlot>() : nullptr; }

// The growup record's sid comes first, the card's HeroId second. A null card or a negative id
// gives 0.
uint32_t sid_of(const UIHeroSlot* card) {
    return card && card->heroGrowupDatas ? card->heroGrowupDatas->sid : uint32_t(card ? std::max(card->HeroId(), 0) : 0);
}

// The pointer leads into the list itself, so an erase or a push_back can invalidate it. Copy the
// record before editing the list.
const hero_pd* first_of(const HeroList& list, uint32_t sid) {
    const auto it = std::find_if(list.begin(), list.end(), [sid](const hero_pd& h) { return h.sid == sid; });
    return it == list.end() ? nullptr : &*it;
}

// Removes one record at most: a second one with the same sid stays, and an absent sid changes
// nothing.
void erase_first(HeroList& list, uint32_t sid) {
    const auto it = std::find_if(list.begin(), list.end(), [sid](const hero_pd& h) { return h.sid == sid; });
    if (it != list.end()) list.erase(it);
}

// A row of four cards of the owned (0) or the not-owned (1) grid.
GameObject* make_row(GameObject* content, int kind) {
    GameObject* row = widgets::rect(content, kind == 0 ? "ownedRow" : "notOwnedRow", {960, 260});
    // The four cards are centred on the row at x -360, -120, 120 and 360.
    for (int i = 0; i < HeroPageView::kRowCards; ++i)
        UIHeroSlot::Make(row, "card" + std::to_string(i), {200, 240}, {-360.0f + 240.0f * float(i), 0},
                         kind == 0 ? UIHeroSlot::kOwned : UIHeroSlot::kNotOwned, kind == 0 ? HeroPageView::kOwnedOffset : 0.5f);
    // Only owned rows carry a herogroup; TakeRow refreshes it whenever the row is taken.
    if (kind == 0) row->add_component<herogroup>();
    return row;
}

GameObject* make_title(GameObject* content) {
    GameObject* title = widgets::image(content, "notGetTitle", {960, 80}, {}, kit::palette::kSoil)->game_object();
    kit::label(title, "Text", "未获得", {900, 70}, {}, kit::kBodySize)->set_color(engine::ui::Color::white());
    return title;
}

}  // namespace

// The page on this same object wins over the global instance. The result can be null, so callers
// test it before drawing.
UIheromainpage* HeroPageView::Page() const {
    UIheromainpage* page = game_object()->get_component<UIheromainpage>();
    return page ? page : UIheromainpage::instance;
}

// ---- building ----

void HeroPageView::awake() {
    engine::SingleInstance<HeroPageView>::awake();
    // The page learns of its view before Build runs, and the listener comes last, when the widgets
    // an answer works on exist.
    if (UIheromainpage* page = Page()) page->mView = this;
    Build();
    mChangeAnswer = NetSession::Listen<Protocal::set_enter_fight_hero_req::res>(
        [this](NetSession*, const Protocal::set_enter_fight_hero_req::res& res) { OnTeamChanged(res); });
}

// Each widget is made only where its field is still empty, so objects given beforehand are kept.
// Run it once: the listeners at the end are added without such a test and would fire twice after a
// second call.
void HeroPageView::Build() {
    GameObject* root = game_object();
    UIheromainpage* page = Page();
    widgets::ensure_canvas(root, 12);
    if (!mRowTemplate) mRowTemplate = make_row;
    if (!mTitleTemplate) mTitleTemplate = make_title;
    auto& resources = world().service<engine::Resources>();
    for (auto [ref, path] : {std::pair{&checkSpirte, kit::pictures::kTabOn}, std::pair{&notcheckSpite, kit::pictures::kTabOff}}) {
        if (*ref) continue;
        *ref = resources.load<engine::Sprite>(path);
        // A failed load still leaves a sprite object, so neither reference is null when
        // OnTeamToggle hands it to an image.
        if (!*ref) *ref = std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {64, 64}, {}});
    }
    if (page) {
        for (int t = 0; t < UIheromainpage::kTeams; ++t) {
            if (page->mHeroTeams[size_t(t)]) continue;
            // The team rows all lie at the same spot, so only one may be active at a time. They
            // start hidden and OnTeamToggle shows the chosen one. Slots are 200 apart: slot 0 at x
            // -400, slot 2 at 0.
            GameObject* row = widgets::rect(root, "team" + std::to_string(t), {1000, 260}, {0, 480});
            for (size_t s = 0; s < UIheromainpage::kTeamSize; ++s)
                UIHeroSlot::Make(row, "slot" + std::to_string(s), {180, 240}, {-400.0f + 200.0f * float(s), 0}, UIHeroSlot::kTeam,
                                 kTeamOffset);
            row->set_active(false);
            page->mHeroTeams[size_t(t)] = row;
        }
        for (size_t s = 0; s < UIheromainpage::kTeamSize; ++s) {
            if (page->mSlotpos[s]) continue;
            GameObject* home = widgets::rect(root, "slotpos" + std::to_string(s), {1, 1});
            if (GameObject* row = page->mHeroTeams[0].get(); row && s < row->child_count())
                home->set_local_position(row->child(s)->local_position());
            page->mSlotpos[s] = home;
        }
        // The global crit: its value beside the team toggles; a tap on it opens a small popup about it.
        if (!page->GlobalCrits) {
            kit::Counter crit = kit::counter(root, "GlobalCrits", "sp", {230, 64}, {330, 670});
            page->GlobalCrits = crit.value;
            page->GlobalCrits->set_text("100%");
            if (!btn_GlobalCrits) btn_GlobalCrits = crit.root->add_component<engine::ui::Button>();
        }
        if (!page->res_GlobalCrits) {
            kit::Panel crit = kit::panel(root, "res_GlobalCrits", "暴击", {700, 360}, {80, 420});
            kit::label(crit.content, "about", "升级英雄可以提高全局暴击。", {600, 140}, {}, kit::kBodySize);
            page->res_GlobalCrits = crit.root;
            page->res_GlobalCrits->set_active(false);
        }
    }
    // Still empty here when there is no page or the page already had its GlobalCrits text. The
    // click listener below uses the button without a test, so one must exist by then.
    if (!btn_GlobalCrits) btn_GlobalCrits = widgets::button(root, "btn_GlobalCrits", "", {80, 80}, {470, 670});
    auto* group = root->get_or_add_component<engine::ui::ToggleGroup>();
    // on_disable turns every toggle off, a state the group has to permit.
    group->set_allow_switch_off(true);
    for (int k = 0; k < UIheromainpage::kTeams; ++k) {
        if (mToggles[size_t(k)]) continue;
        engine::ui::Image* image = widgets::image(root, "toggle" + std::to_string(k), {180, 80}, {-380.0f + 200.0f * float(k), 670});
        kit::label(image->game_object(), "label", std::to_string(k + 1), {160, 70}, {}, kit::kBodySize, false)
            ->set_color(engine::ui::Color::white());
        mToggles[size_t(k)] = image->game_object()->add_component<engine::ui::Toggle>();
        mToggles[size_t(k)]->set_group(group);
        mToggleImages[size_t(k)] = image;
    }
    if (!mScrolView) {
        GameObject* list = widgets::rect(root, "mScrolView", {1000, kListHeight}, {0, -235});
        list->add_component<engine::ui::RectMask>();
        mScrolView = list->add_component<engine::ui::ScrollRect>();
        if (!scrollViewBG) scrollViewBG = widgets::image(list, "scrollViewBG", {1000, kListHeight}, {}, {0, 0, 0, 0.12f})->game_object();
        // The rows stack downwards from the top of the list, and the content grows with them.
        GameObject* c = widgets::rect(list, "content", {1000, kListHeight});
        auto* rect = c->get_component<engine::ui::RectTransform>();
        // Anchor and pivot both sit at the top centre, so added rows extend the content downwards
        // and an anchored y of 0 means the top of the list. ScrollToTop and TopLocalY rest on
        // this.
        rect->set_anchors({0.5f, 1}, {0.5f, 1});
        rect->set_pivot({0.5f, 1});
        rect->set_anchored_position({0, 0});
        auto* column = c->add_component<engine::ui::VerticalLayoutGroup>();
        column->set_spacing(12);
        column->set_padding({20, 20, 16, 16});
        c->add_component<engine::ui::ContentSizeFitter>()->set_vertical_fit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
        mScrolView->set_content(rect);
        mScrolView->set_horizontal(false);
        content = c;
        // The two bounds hang on the list and not on its content, so they stay at y 555 and -555
        // while the rows scroll.
        if (!listTop) listTop = widgets::rect(list, "firPoint", {1, 1}, {0, kListHeight / 2});
        if (!listBottom) listBottom = widgets::rect(list, "secPoint", {1, 1}, {0, -kListHeight / 2});
    }
    // A scroll view that was given beforehand brings its own content; the rows and the title need
    // it as their parent.
    if (!content && mScrolView->content()) content = mScrolView->content()->game_object();
    if (!readMes) readMes = widgets::rect(root, "readMes", {600, 300});
    if (!readMes2) readMes2 = widgets::rect(root, "readMes2", {600, 300});
    readMes->set_active(false);
    readMes2->set_active(false);

    // k is captured by value, so each toggle reports its own team index after the loop has ended.
    for (int k = 0; k < UIheromainpage::kTeams; ++k)
        mToggles[size_t(k)]->on_value_changed().add_listener([this, k](bool on) { OnTeamToggle(k, on); });
    if (scrollViewBG) TouchDownEL::get(scrollViewBG)->onDown = [this] { CheckReadMesIsShow(); };
    TouchDownEL::get(readMes2)->onUp = [this] { CheckReadMesIsShow(); };
    btn_GlobalCrits->on_click().add_listener([this] {
        if (UIheromainpage* p = Page()) shown(p->res_GlobalCrits.get(), true);
    });
}

// ---- showing ----

void HeroPageView::on_enable() {
    UIheromainpage* page = Page();
    if (!page) return;
    // Scrolling is switched back on because it may have been left off. The unlock texts come last
    // since they are written on the not-owned cards that RefreshTwoGroupHeros has just laid out.
    shown(page->res_GlobalCrits.get(), false);
    SetListScrolling(true);
    RefreshTwoGroupHeros();
    page->refreshHeroTeam();
    RefreshThirdGroupName();
}

void HeroPageView::on_disable() {
    if (UIheromainpage* page = Page()) shown(page->res_GlobalCrits.get(), false);
    ScrollToTop();
    // With every toggle off, the next SetTeamToggle is a change of value even for the team that
    // was shown last.
    for (engine::ui::Toggle* t : mToggles)
        if (t && t->alive()) t->set_is_on(false);
}

// Closes both information boxes and the crit popup together; used on a press on the list
// background, on a release on readMes2 and on a team switch.
void HeroPageView::CheckReadMesIsShow() {
    shown(readMes, false);
    shown(readMes2, false);
    if (UIheromainpage* page = Page()) shown(page->res_GlobalCrits.get(), false);
}

void HeroPageView::SetTeamToggle(int index) {
    if (index < 0 || index >= UIheromainpage::kTeams) return;
    if (engine::ui::Toggle* t = mToggles[size_t(index)]; t && t->alive()) t->set_is_on(true);
}

void HeroPageView::SetListScrolling(bool on) {
    if (mScrolView && mScrolView->alive()) mScrolView->set_vertical(on);
}

// Runs for the toggle that goes off as well as for the one that goes on. Both close the swap
// overlay and free the list's scrolling; only the one going on shows its row and changes the page.
void HeroPageView::OnTeamToggle(int k, bool ison) {
    UIheromainpage* page = Page();
    if (!page) return;
    page->mHeroTeamsIndex = k;
    page->ChooseTeamId();
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIPageShiftSound();
    page::hide(UIChangeHero::inst);
    SetListScrolling(true);
    engine::ui::Image* image = mToggleImages[size_t(k)];
    if (ison) {
        CheckReadMesIsShow();
        if (image) image->set_sprite(checkSpirte);
        shown(page->mHeroTeams[size_t(k)].get(), true);
        page->ChangePage(page->mHeroTeamsIndex);
    } else {
        if (image) image->set_sprite(notcheckSpite);
        shown(page->mHeroTeams[size_t(k)].get(), false);
    }
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshFightPageHero();
}

// ---- row pools and grids ----

GameObject* HeroPageView::CloneHeroUIGroup(int kind) {
    auto& ready = mHeroUICache[size_t(kind)];
    GameObject* row = nullptr;
    // Handles whose row has been destroyed give null and are dropped on the way to the first
    // usable one.
    while (!ready.empty() && !row) {
        row = ready.front().get();
        ready.erase(ready.begin());
    }
    if (row) {
        row->set_active(true);
        row->set_parent(content, false);
        // The column stacks rows in child order, so a reused row must move to the end, where a
        // newly made one already is.
        row->set_as_last_sibling();
    } else {
        row = mRowTemplate(content, kind);
    }
    // The newest row is the last in this list; TakeRow counts on that to find the row being
    // filled.
    mHeroUIUsing[size_t(kind)].emplace_back(row);
    return row;
}

void HeroPageView::DestroyHeroUIGroups(int kind) {
    // The moved-from vector has no guaranteed content, hence the explicit clear.
    auto using_rows = std::move(mHeroUIUsing[size_t(kind)]);
    mHeroUIUsing[size_t(kind)].clear();
    for (auto& h : using_rows) DestroyHeroUIGroup(h.get(), kind);
}

// Parks the row under the page object, hidden, so it takes no place in the list's column. A row
// that is already destroyed is not pooled.
void HeroPageView::DestroyHeroUIGroup(GameObject* row, int kind) {
    if (!live(row)) return;
    row->set_parent(game_object(), false);
    row->set_active(false);
    mHeroUICache[size_t(kind)].emplace_back(row);
}

// Card indices must arrive in rising order from 0, after the earlier rows were returned. Every
// fourth index opens a row: 0 to 3 fill the first, 4 opens the second, and 5 gets that same row
// back as the last one in use. The row template must not return null.
GameObject* HeroPageView::TakeRow(int kind, size_t i) {
    if (i % kRowCards == 0) {
        GameObject* row = CloneHeroUIGroup(kind);
        // The last row may be filled only in part: with six heroes, its third and fourth cards get
        // no new data. Clearing here keeps them from holding the static data of an earlier use.
        for (size_t c = 0; c < row->child_count(); ++c)
            if (UIHeroSlot* card = card_of(row->child(c))) card->heroStaticDatas.reset();
        if (kind == 0)
            if (auto* g = row->get_component<herogroup>()) g->Refresh();
        return row;
    }
    const auto& rows = mHeroUIUsing[size_t(kind)];
    return rows.empty() ? nullptr : rows.back().get();
}

UIHeroSlot* HeroPageView::GridCard(int kind, size_t i) const {
    const auto& cards = kind == 0 ? mAllGethero : mAllNotGethero;
    return i < cards.size() ? card_of(cards[i].get()) : nullptr;
}

// The hero goes to child i % 4 of its row, so index 6 is the third card of the second row. A row
// with too few children leaves the hero out. The object is recorded even without a card component,
// which is why readers go through card_of.
void HeroPageView::ShowGridHero(int kind, size_t i, const hero_pd& h) {
    GameObject* row = TakeRow(kind, i);
    if (!row || i % kRowCards >= row->child_count()) return;
    GameObject* o = row->child(i % kRowCards);
    if (UIHeroSlot* card = card_of(o)) card->SetData(std::optional<hero_pd>(h));
    (kind == 0 ? mAllGethero : mAllNotGethero).emplace_back(o);
}

void HeroPageView::ReturnAllRows() {
    DestroyHeroUIGroups(0);
    DestroyHeroUIGroups(1);
    mAllGethero.clear();
    mAllNotGethero.clear();
}

void HeroPageView::ShowOwnedHero(size_t i, const hero_pd& h) { ShowGridHero(0, i, h); }

void HeroPageView::ShowNotOwnedHero(size_t i, const hero_pd& h) { ShowGridHero(1, i, h); }

// The old title goes first, so there is never more than one. The new one is added at the content's
// end, so the call belongs between the owned and the not-owned rows.
void HeroPageView::CreateNotGetTitle() {
    DestroyNotGetTitle();
    if (live(content) && mTitleTemplate) mNotGetheroTitle = mTitleTemplate(content);
}

void HeroPageView::DestroyNotGetTitle() {
    if (GameObject* title = mNotGetheroTitle.get()) world().destroy(title);
    mNotGetheroTitle.reset();
}

void HeroPageView::RefreshTwoGroupHeros() {
    UIheromainpage* page = Page();
    if (!page) return;
    // The order of steps sets the order on screen. Owned rows and then the title are appended
    // behind the old not-owned rows; those are then parked and taken again, which puts them below
    // the title.
    DestroyHeroUIGroups(0);
    mAllGethero.clear();
    // This sorts the page's own list, higher sid first.
    std::stable_sort(page->mHeroGroup2.begin(), page->mHeroGroup2.end(),
                     [](const hero_pd& a, const hero_pd& b) { return a.sid > b.sid; });
    for (size_t i = 0; i < page->mHeroGroup2.size(); ++i) ShowGridHero(0, i, page->mHeroGroup2[i]);
    CreateNotGetTitle();
    DestroyHeroUIGroups(1);
    mAllNotGethero.clear();
    for (size_t i = 0; i < page->mHeroGroup3.size(); ++i) {
        const uint32_t sid = page->mHeroGroup3[i].sid;
        // Not-owned heroes are drawn at their base level with a zero as third value; of the stored
        // record only the sid is used.
        ShowGridHero(1, i, {sid, UIheromainpage::BaseLevel(sid), 0});
    }
    if (mAllNotGethero.empty()) DestroyNotGetTitle();
    RefreshRedPoint();
}

void HeroPageView::RefreshThirdGroupName() {
    if (!AccountLvl::inst || AccountLvl::inst->records.empty()) return;
    const AccountLvl::Record* record = AccountLvl::GetRecordByExp(Playerdata::Exp);
    if (!record) return;
    const int lvl = record->lvl;
    for (const auto& h : mAllNotGethero) {
        UIHeroSlot* card = card_of(h.get());
        // Only heroes whose openLvl is above the account's level get the text. At level 5, a hero
        // with openLvl 7 shows "7阶解锁" and one with openLvl 5 is skipped.
        if (!card || !card->heroStaticDatas || card->heroStaticDatas->openLvl <= lvl) continue;
        GameObject* o = card->game_object();
        if (o->child_count() < 2) continue;
        if (ModifyLanguage* lg = ModifyLanguage::get(o->child(1))) lg->SetLG(std::to_string(card->heroStaticDatas->openLvl) + "阶解锁");
    }
}

// Counts the owned grid and the selected team. Each card's own mark is refreshed along the way, so
// the loops run before the test for the tab badge and work without one.
void HeroPageView::RefreshRedPoint() {
    UIheromainpage* page = Page();
    int count = 0;
    for (const auto& h : mAllGethero)
        if (UIHeroSlot* card = card_of(h.get()); card && card->RefreshRedPoint()) ++count;
    if (page)
        for (size_t s = 0; s < UIheromainpage::kTeamSize; ++s)
            if (UIHeroSlot* card = page->TeamCard(page->mHeroTeamsIndex, s); card && card->RefreshRedPoint()) ++count;
    if (!live(RedPoint)) return;
    RedPoint->set_active(count != 0);
    if (count != 0 && RedPoint->child_count() > 0)
        if (auto* text = RedPoint->child(0)->get_component<engine::ui::Text>()) text->set_text(std::to_string(count));
}

void HeroPageView::ScrollToTop() {
    if (!live(content)) return;
    if (auto* rect = content->get_component<engine::ui::RectTransform>())
        rect->set_anchored_position({rect->anchored_position().x, 0});
}

// The difference between local and anchored y does not change with scrolling. With the list built
// here, scrolled by 300, the local y is 855 and the anchored y 300, which gives 555.
float HeroPageView::TopLocalY() const {
    if (!live(content)) return 0;
    const auto* rect = content->get_component<engine::ui::RectTransform>();
    return rect ? content->local_position().y - rect->anchored_position().y : content->local_position().y;
}

// Unlike ReturnAllRows, this destroys the rows, pooled ones included, so the next drawing makes
// new ones from the template.
void HeroPageView::ResetView() {
    ScrollToTop();
    for (int kind = 0; kind < 2; ++kind) {
        for (auto* list : {&mHeroUIUsing[size_t(kind)], &mHeroUICache[size_t(kind)]}) {
            for (auto& h : *list)
                if (GameObject* row = h.get()) world().destroy(row);
            list->clear();
        }
    }
    DestroyNotGetTitle();
    mAllGethero.clear();
    mAllNotGethero.clear();
}

// ---- team change ----

void HeroPageView::ChangeHeroState() {
    if (UIheromainpage* page = Page()) page->changing = false;
}

void HeroPageView::OnTeamChanged(const Protocal::set_enter_fight_hero_req::res& res) {
    UIheromainpage* page = Page();
    if (!page) return;
    // The answer ends the pending request whatever it says.
    UIheromainpage::ChangeHeroMove callback = std::move(page->mChm);
    // A moved-from callback need not be empty, so it is cleared by hand; otherwise it could run
    // again for a later answer.
    page->mChm = nullptr;
    switch (res.error) {
        case 0: break;
        case 1: MessageAlert::Show("Team error"); return;
        case 2: MessageAlert::Show(LocalLanguage::L("没有空位")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("英雄已经是参战状态")); return;
        case 4: MessageAlert::Show(LocalLanguage::L("英雄不存在或未激活")); return;
        default: return;
    }
    // Compared while still unsigned, before the cast, so a huge value cannot turn into a negative
    // index.
    if (res.team >= uint32_t(UIheromainpage::kTeams)) {
        Log::error("team change answer for team ", res.team, " ignored");
        return;
    }
    const int team = static_cast<int>(res.team);
    HeroList& list = *page->GetGroupData(team);
    const bool active = team == page->mHeroTeamsIndex;
    // The outgoing hero must be in the team and the incoming one must not. This keeps the team's
    // size and keeps a hero from standing in it twice.
    if (!first_of(list, res.rmv_sid) || first_of(list, res.add_sid)) {
        Log::error("team change answer: ", res.rmv_sid, " -> ", res.add_sid, " does not fit team ", team);
        return;
    }
    if (callback) callback();
    // The flag stays up for 0.7 seconds, longer than the 0.45 second flight of the cards.
    page->changing = true;
    invoke("ChangeHeroState", kLockSeconds, [this] { ChangeHeroState(); });

    // The model: the outgoing hero leaves the team list, the incoming one is its last record.
    const hero_pd outgoing = *first_of(list, res.rmv_sid);
    // The owned record supplies the incoming hero's level; a hero absent from mHeros gets its base
    // level. Both records are copies, because the edits below can invalidate pointers into the
    // lists.
    const hero_pd* master = first_of(page->mHeros, res.add_sid);
    const hero_pd incoming = master ? *master : hero_pd{res.add_sid, UIheromainpage::BaseLevel(res.add_sid), 0};
    // The newcomer goes to the end and does not take the vacated place: a team 5, 8, 9 that swaps
    // 8 for 3 becomes 5, 9, 3.
    erase_first(list, res.rmv_sid);
    list.push_back(incoming);
    // mHeroGroup2 is edited in place only for the selected team; for another team it is computed
    // afresh.
    if (active) {
        page->mHeroGroup2.push_back(outgoing);
        erase_first(page->mHeroGroup2, res.add_sid);
    } else {
        page->RecomputeHeroGroup2();
    }

    // The cards: the outgoing one of the team row and the incoming one of the owned grid.
    GameObject* row = page->mHeroTeams[size_t(team)].get();
    GameObject* to = nullptr;
    if (live(row))
        for (size_t s = 0; s < UIheromainpage::kTeamSize && s < row->child_count() && !to; ++s)
            if (sid_of(card_of(row->child(s))) == res.rmv_sid) to = row->child(s);
    GameObject* from = nullptr;
    for (const auto& h : mAllGethero)
        if (sid_of(card_of(h.get())) == res.add_sid) {
            from = h.get();
            break;
        }
    // The flight needs the selected team and both cards. In any other case the lists are already
    // right and the cards are redrawn from them.
    if (!active || !to || !from) {
        Redraw(team);
        return;
    }
    tTo = to;
    tFrom = from;
    // Both places are read before anything moves, since each card flies to where the other one
    // was.
    const engine::Vec3 to_pos = to->position(), from_pos = from->position();
    UIHeroSlot* to_card = card_of(to);
    UIHeroSlot* from_card = card_of(from);
    // The cards also trade roles, so each takes the type and offset of the place it is going to.
    to_card->Types = UIHeroSlot::kOwned;
    to_card->mPosYoffset = kOwnedOffset;
    from_card->Types = UIHeroSlot::kTeam;
    from_card->mPosYoffset = kTeamOffset;
    // The outgoing card is now last in this list, whatever its place on screen, until the next
    // redraw sorts by sid.
    mAllGethero.emplace_back(to);
    std::erase_if(mAllGethero, [from](const auto& h) { return h.get() == from; });
    engine::move_to(from, to_pos, kSwapSeconds).set_ease(engine::Ease::InOutCubic);
    engine::move_to(to, from_pos, kSwapSeconds).set_ease(engine::Ease::InOutCubic);
    // Both parents are read before the first set_parent; afterwards the incoming card's parent
    // would already be the team row.
    GameObject* to_parent = to->parent();
    GameObject* from_parent = from->parent();
    from->set_parent(to_parent, true);
    // The incoming card becomes the row's last child just as its hero is the list's last record,
    // so slot s and record s still match, as Redraw expects.
    from->set_as_last_sibling();
    to->set_parent(from_parent, true);
    to->set_as_last_sibling();
    tFrom.reset();
    tTo.reset();
}

// Needs a page and a valid team index; OnTeamChanged has checked both before calling.
void HeroPageView::Redraw(int team) {
    UIheromainpage* page = Page();
    HeroList& list = *page->GetGroupData(team);
    if (GameObject* row = page->mHeroTeams[size_t(team)].get(); live(row))
        for (size_t s = 0; s < UIheromainpage::kTeamSize && s < row->child_count(); ++s)
            if (UIHeroSlot* card = card_of(row->child(s))) {
                // Slots beyond the end of the list are emptied, so no hero that left stays on
                // show.
                if (s < list.size())
                    card->SetData(std::optional<hero_pd>(list[s]));
                else
                    card->deleteData();
            }
    RefreshTwoGroupHeros();
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshFightPageHero();
}
