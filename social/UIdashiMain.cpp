/*
 * Runs the master tournament page and the VIP card sold from it. Build creates the widgets once;
 * when the page is shown, Init registers the handlers, asks for the rankings, the player's record
 * and the schedule, and draws what is already held. The answers are handled separately: OnRanking
 * fills one of two lists, OnRecord the player's own figures and OnSchedule the countdown. show
 * draws the selected list, and selCurrent is the state that the tabs, OnRanking and showMy share.
 * The card reads its VIP state from the page's last record, so a purchase asks for that record
 * again.
 */
#include "social/UIdashiMain.h"

#include <cmath>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/data/AccountLvl.h"
#include "core/data/EconomyTables.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "engine/world.h"
#include "heroes/UIheromainpage.h"
#include "social/UIdashiShop.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;

namespace {

void Click() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
}

// Accepts a null or already destroyed object, so callers such as on_disable need no checks of
// their own.
void SetShown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

// Pads to two digits for clock texts: 7 gives "07", 12 stays "12", and a longer number is not cut.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

engine::ui::Text* Cell(GameObject* row, const char* name, engine::Vec2 size, engine::Vec2 pos) {
    engine::ui::Text* t = kit::label(row, name, "", size, pos, kit::kSmallSize, false);
    t->set_color(kit::palette::kInk);
    return t;
}

}  // namespace

// ---- rows ----

dashiData dashiData::FromEntry(int n, const Protocal::dashi_range::rank_info& e) {
    // The crit fraction becomes a whole percentage on top of the base 100, with further decimals
    // cut off: 0.25 is shown as 125.
    return {n, e.nick, int(e.records), int(e.time_total), int(e.pvplv), int(std::trunc(e.crit * 100)) + 100};
}

size_t dashiData::levelIconIndex(size_t icons) const {
    // Levels start at 1 and icons at 0. The subtraction is done in a signed type, so level 0 gives
    // -1 and falls back to icon 0, as does a level past the last icon: with 4 icons, level 4 takes
    // icon 3 and level 5 icon 0.
    const long i = long(level) - 1;
    return i > 0 && size_t(i) < icons ? size_t(i) : 0;
}

void UIdashiRangeItem::Show(const dashiData& row) {
    if (range) range->set_text(std::to_string(row.range));
    if (crit) crit->set_text(std::to_string(row.crit) + "%");
    // The empty check has to come first: levelIconIndex falls back to 0, which is no valid index
    // in an empty list.
    if (GameMain* main = GameMain::inst; main && !main->mAllExpLvlIcon.empty() && fightforce)
        fightforce->set_sprite(main->mAllExpLvlIcon[row.levelIconIndex(main->mAllExpLvlIcon.size())]);
    actorName->set_text(row.actorName);
    score->set_text(std::to_string(row.score));
    totalTime->set_text(UIdashiMain::GetTime(row.time));
    // Only rows made with a badge have rangeobj. For them range 0 means unranked, and the wsb
    // label takes the place of the badge; the number is a child of the badge and disappears with
    // it.
    if (rangeobj) {
        SetShown(wsb ? wsb->game_object() : nullptr, row.range == 0);
        SetShown(rangeobj, row.range != 0);
    }
}

// Makes one row for three uses: the top three and the player's own row carry a badge, the scrolled
// rows only a plain number. The texts stay empty until Show is called.
UIdashiRangeItem* UIdashiRangeItem::Make(GameObject* parent, std::string name, engine::Vec2 pos, bool with_badge) {
    GameObject* row = widgets::image(parent, std::move(name), {940, 132}, pos, {1, 1, 1, 0.9f})->game_object();
    auto* item = row->add_component<UIdashiRangeItem>();
    if (with_badge) {
        item->rangeobj = widgets::image(row, "rangeobj", {90, 90}, {-410, 0})->game_object();
        item->rangeobj->get_component<engine::ui::Image>()->set_color(kit::palette::kGold);
        item->wsb = kit::label(row, "wsb", "未上榜", {110, 60}, {-410, 0}, kit::kSmallSize);
        item->wsb->set_color(kit::palette::kSoil);
    }
    // Both cases put the number in the same spot: inside the badge it sits at the badge's centre,
    // without one it is moved to -410 on the row.
    item->range = Cell(with_badge ? item->rangeobj : row, "range", {90, 60}, with_badge ? engine::Vec2{} : engine::Vec2{-410, 0});
    item->fightforce = widgets::image(row, "fightforce", {70, 70}, {-310, 0});
    item->actorName = Cell(row, "actorName", {260, 60}, {-130, 20});
    item->actorName->set_alignment(engine::ui::Alignment::MiddleLeft);
    item->crit = Cell(row, "crit", {200, 44}, {-160, -34});
    item->crit->set_alignment(engine::ui::Alignment::MiddleLeft);
    item->score = kit::counter(row, "score", "master", {180, 56}, {150, 0}).value;
    item->totalTime = kit::counter(row, "totalTime", "timer", {240, 56}, {360, 0}).value;
    return item;
}

// ---- the page ----

void UIdashiMain::awake() {
    // The widgets must exist before on_enable runs, because Init draws the lists straight away.
    engine::SingleInstance<UIdashiMain>::awake();
    Build();
}

void UIdashiMain::Build() {
    GameObject* root = game_object();
    kit::make_popup(root, 30);
    kit::PanelOptions keep;
    // Both panels made with these options get their own close listeners below: one hides the page,
    // the other only the rules.
    keep.close_hides = false;
    kit::Panel panel = kit::panel(root, "panel", "大师赛", {1040, 1760}, {0, -40}, keep);
    close = panel.close;
    GameObject* c = panel.content;
    // The schedule: its caption, then the countdown.
    kaiqiobj = kit::label(c, "kaiqiobj", "距离比赛结束", {420, 56}, {-200, 720})->game_object();
    // Both captions lie on the same spot, so at most one of them may be active; OnSchedule picks
    // it.
    jiesuobj = kit::label(c, "jiesuobj", "距离比赛开始", {420, 56}, {-200, 720})->game_object();
    for (GameObject* o : {kaiqiobj, jiesuobj}) o->get_component<engine::ui::Text>()->set_color(kit::palette::kSoil);
    remainTime = kit::counter(c, "remainTime", "timer", {320, 60}, {230, 720}).value;
    kit::TabStrip tabs = kit::tab_strip(c, "tabs", {"本届排名", "上届排名"}, {640, 90}, {-150, 630});
    current = tabs.tabs[0]->game_object()->add_component<engine::ui::Button>();
    last = tabs.tabs[1]->game_object()->add_component<engine::ui::Button>();
    currentsel = widgets::rect(tabs.tabs[0]->game_object(), "currentsel", {1, 1});
    lastsel = widgets::rect(tabs.tabs[1]->game_object(), "lastsel", {1, 1});
    currentTxt = tabs.labels[0];
    lastTxt = tabs.labels[1];
    // A change of tab can report both the tab switched off and the one switched on; only the
    // latter redraws the page.
    tabs.tabs[0]->on_value_changed().add_listener([this](bool on) { if (on) ShowTab(true); });
    tabs.tabs[1]->on_value_changed().add_listener([this](bool on) { if (on) ShowTab(false); });
    helpbtn = kit::icon_button(c, "helpbtn", "notice", {90, 90}, {420, 630}).button;
    help = helpbtn;
    for (size_t i = 0; i < 3; ++i) {
        // The three holders stand at y 520, 380 and 240. The row inside sits at its holder's
        // centre, so show hides or reveals a whole place through topobj.
        topobj[i] = widgets::rect(c, "topobj" + std::to_string(i + 1), {940, 132}, {0, 520 - 140.0f * float(i)});
        top[i] = UIdashiRangeItem::Make(topobj[i], "top" + std::to_string(i + 1), {}, true);
    }
    GameObject* view = widgets::rect(c, "listView", {960, 560}, {0, -20});
    view->add_component<engine::ui::RectMask>();
    auto* scroll = view->add_component<engine::ui::ScrollRect>();
    // Starts with no height; show sets it from the number of entries past the third.
    listObj = widgets::rect(view, "listObj", {940, 0});
    auto* rect = listObj->get_component<engine::ui::RectTransform>();
    rect->set_anchors({0.5f, 1}, {0.5f, 1});
    // The top edge is the fixed point: rows are placed at negative y from it, and the list grows
    // downwards.
    rect->set_pivot({0.5f, 1});
    rect->set_anchored_position({0, 0});
    scroll->set_content(rect);
    scroll->set_horizontal(false);
    myItem = UIdashiRangeItem::Make(c, "myItem", {0, -370}, true);
    myItem->game_object()->get_component<engine::ui::Image>()->set_color({0.86f, 0.95f, 0.8f, 1});
    // The buttons: rewards, shop and the VIP card in a row; the start at the bottom.
    reward = kit::labelled_button(c, "reward", "奖励", {300, 100}, {-320, -520}, kit::Tone::Reward, "gift").button;
    shopBtn = kit::labelled_button(c, "shopBtn", "商店", {300, 100}, {0, -520}, kit::Tone::Info, "shop").button;
    dashicardbtn = kit::labelled_button(c, "dashicardbtn", "VIP", {300, 100}, {320, -520}, kit::Tone::Reward, "member").button;
    kit::LabelButton go = kit::labelled_button(c, "start", "开始比赛", {520, 130}, {0, -680}, kit::Tone::Action, "master");
    start = go.button;
    startTxt = kit::label(go.button->game_object(), "startTxt", "", {140, 50}, {200, 0}, kit::kSmallSize, false);
    go.label->game_object()->set_local_position({-30, 0, 0});
    // The rules.
    kit::Panel rules = kit::panel(root, "helpobj", "规则", {900, 900}, {}, keep);
    helpobj = rules.root;
    helpclosebtn = rules.close;
    kit::label(rules.content, "text", "大师赛每天开放，比赛期间每场大师赛按击杀得分，累计得分越高排名越靠前，得分相同时用时少者在前。比赛结束后按排名和得分发放奖励。",
               {800, 600}, {0, 0})->set_color(kit::palette::kInk);
    helpobj->set_active(false);

    close->on_click().add_listener([this] {
        Click();
        page::hide(this);
    });
    reward->on_click().add_listener([] {
        Click();
        // The popups are looked up at the click, so a page that does not exist at that moment is
        // simply not opened.
        if (UIdashiReward* r = UIdashiReward::inst) page::show(r);
    });
    shopBtn->on_click().add_listener([] {
        Click();
        if (UIdashiShop* s = UIdashiShop::inst) page::show(s);
    });
    start->on_click().add_listener([] {
        Click();
        if (Pages* p = pages.get()) p->start_master_battle();
    });
    helpbtn->on_click().add_listener([this] { SetShown(helpobj, true); });
    helpclosebtn->on_click().add_listener([this] { SetShown(helpobj, false); });
    dashicardbtn->on_click().add_listener([] {
        if (UIDashiCard* card = UIDashiCard::inst) page::show(card);
    });
    // Neither caption is right until the schedule has arrived.
    for (GameObject* o : {kaiqiobj, jiesuobj}) o->set_active(false);
}

void UIdashiMain::ShowTab(bool cur) {
    Click();
    // Has to be set before show, because showMy looks the player up in the list chosen by
    // selCurrent and not by show's argument.
    selCurrent = cur;
    show(cur);
}

void UIdashiMain::on_enable() {
    GameMain::mSecPage = true;
    // The lobby and the tab bar are put away while the page is open; on_disable brings both back,
    // so the two methods must stay in step.
    if (Pages* p = pages.get()) p->show_lobby(false);
    page::hide(UIselectbtns::inst);
    Init();
}

void UIdashiMain::on_disable() {
    GameMain::mSecPage = false;
    // The popups opened from here go with the page, and the rules are closed so that the next
    // opening starts without them.
    page::hide(UIdashiReward::inst);
    page::hide(UIdashiShop::inst);
    SetShown(helpobj, false);
    // The countdown does not run on a hidden page. Init asks for the schedule at the next opening,
    // and that answer starts it afresh.
    cancel_invoke("Ontime");
    // Hidden with the other main pages before a battle, the lobby and the tab bar are hidden after it.
    if (Pages* p = pages.get()) p->show_lobby(true);
    page::show(UIselectbtns::inst);
}

// Takes an answer for either list, which the handler passes by reference. An unchanged answer
// leaves the list as it is; otherwise the list is rebuilt, with the position in the answer as the
// rank, so entry 0 gets range 1.
void UIdashiMain::OnRanking(std::vector<dashiData>& list, int read, const std::vector<Protocal::dashi_range::rank_info>& ranks) {
    using R = Protocal::dashi_range::rank;
    if (read == R::unchanged_list) return;
    list.clear();
    for (size_t i = 0; i < ranks.size(); ++i) list.push_back(dashiData::FromEntry(int(i + 1), ranks[i]));
    // An empty list is drawn empty too, so that no row of the old one stays on screen.
    show(selCurrent);
}

void UIdashiMain::Init() {
    // The handlers are registered before the requests below are sent, so that an answer finds its
    // handler. They look the page up through inst and do nothing when there is none.
    NetSession::RegisterMsg(Protocal::dashi_range::rank::id, [](NetSession*, ByteStream& body, uint32_t) {
        if (!inst) return;
        Protocal::dashi_range::rank rank;
        const int read = rank.read(body, inst->ranklist_v);
        inst->OnRanking(inst->currentData, read, rank.ranks);
    });
    NetSession::RegisterMsg(Protocal::dashi_range::pre_rank::id, [](NetSession*, ByteStream& body, uint32_t) {
        if (!inst) return;
        Protocal::dashi_range::pre_rank rank;
        const int read = rank.read(body, inst->ranklist_pre_v);
        inst->OnRanking(inst->lastData, read, rank.ranks);
    });
    NetSession::On<Protocal::records_req>([](NetSession*, const Protocal::records_req& rec) {
        if (inst) inst->OnRecord(rec);
    });
    NetSession::On<Protocal::dashi_time::ret>([](NetSession*, const Protocal::dashi_time::ret& t) {
        if (inst) inst->OnSchedule(t);
    });
    Protocal::dashi_range req;
    // The versions held are sent along, which is what lets the server answer that a list is
    // unchanged.
    req.ranklist_v = ranklist_v;
    req.ranklist_pre_v = ranklist_pre_v;
    Servers::SendMsg(req);
    Servers::SendMsg<Protocal::records_req>();
    Servers::SendMsg<Protocal::dashi_time>();
    // Draws the lists kept from an earlier opening at once, without waiting for the answers.
    show(selCurrent);
}

// Draws one of the two lists: everything is hidden first, then the first three entries go to the
// fixed places and the others to the scrolled list. The player's own row is shown for the current
// ranking only.
void UIdashiMain::show(bool cur) {
    SetShown(myItem ? myItem->game_object() : nullptr, cur);
    showMy(m_score, m_time);
    for (GameObject* o : topobj) SetShown(o, false);
    // The scrolled rows are kept and reused by both tabs; hiding them first stops a shorter list
    // from leaving rows of a longer one on screen.
    for (UIdashiRangeItem* item : itemListData) SetShown(item->game_object(), false);
    const std::vector<dashiData>& list = cur ? currentData : lastData;
    if (list.empty()) {
        for (UIdashiRangeItem* t : top)
            if (t) t->Show({});
        return;
    }
    for (size_t i = 0; i < 3 && i < list.size(); ++i) {
        top[i]->Show(list[i]);
        SetShown(topobj[i], true);
    }
    if (list.size() <= 3) return;
    for (size_t i = 3; i < list.size(); ++i) {
        const size_t k = i - 3;
        // A row is made only when the list is longer than any drawn before. The fourth entry, i =
        // 3, uses row 0.
        if (k >= itemListData.size())
            itemListData.push_back(UIdashiRangeItem::Make(listObj, "item" + std::to_string(k), {}, false));
        UIdashiRangeItem* item = itemListData[k];
        item->game_object()->set_active(true);
        // Half a row height is added because the position is that of the row's middle: row 0 lies
        // half a height below the top edge, row 1 one and a half.
        item->game_object()->set_local_position({0, -kRowHeight * (float(k) + 0.5f), 0});
        item->Show(list[i]);
    }
    // Only the entries past the third count: ten entries give a height of seven rows.
    if (auto* rect = listObj->get_component<engine::ui::RectTransform>())
        rect->set_size_delta({0, float(list.size()) * kRowHeight - 3 * kRowHeight});
}

// Fills the player's own row from the given score and time. The rank comes from looking the shown
// name up in the selected list: a match at index 2 gives range 3, and without a match range keeps
// its default.
void UIdashiMain::showMy(int score, int time) {
    if (!myItem) return;
    dashiData me;
    me.actorName = UIselectbtns::inst ? UIselectbtns::inst->mNameShown : std::string();
    const std::vector<dashiData>& list = selCurrent ? currentData : lastData;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].actorName == me.actorName) {
            me.range = int(i + 1);
            break;
        }
    me.score = score;
    me.time = time;
    me.level = AccountLvl::GetRecordByExp(Playerdata::Exp)->lvl;
    // Falls back to 100, the base that FromEntry adds too, while the hero page does not exist.
    me.crit = UIheromainpage::instance ? UIheromainpage::instance->GlobalCritsNum : 100;
    myItem->Show(me);
}

// Stores the record, then refreshes what depends on it: the entry text on the start button, for
// example "(2/5)", and the player's row. The VIP fields are only stored here; the card reads them
// when it is shown.
void UIdashiMain::OnRecord(const Protocal::records_req& rec) {
    m_score = int(rec.score);
    m_time = int(rec.time);
    has_enter = int(rec.has_enter);
    remain_enter = int(rec.remain_enter);
    vipstatus = int(rec.vipstatus);
    vipremaintime = int(rec.viptime);
    if (startTxt) startTxt->set_text("(" + std::to_string(has_enter) + "/" + std::to_string(remain_enter) + ")");
    showMy(m_score, m_time);
    engine::Log::info("UIdashiMain: record ", m_score, " in ", m_time, " s, entries ", has_enter, "/", remain_enter,
                      ", vip ", vipstatus);
}

void UIdashiMain::OnSchedule(const Protocal::dashi_time::ret& t) {
    dashiTimeStauts = t.status;
    dashiTimeTotal = t.time_total;
    // Called after status and time are stored, so that the lobby can already read the new values.
    if (Pages* p = pages.get()) p->lobby_schedule();
    // Splits the seconds for the countdown: 3725 becomes 1 hour, 2 minutes and 5 seconds.
    mHour = int(t.time_total / 3600);
    mMin = int(t.time_total % 3600 / 60);
    mS = int(t.time_total % 60);
    // 0 not yet open today, 1 open, 2 none today, 3 over for today.
    switch (t.status) {
        case 0:
        case 1:
            SetShown(jiesuobj, t.status == 0);
            SetShown(kaiqiobj, t.status == 1);
            // A running countdown is cancelled before a new one starts; two at once would take off
            // two seconds per second. On a hidden page none is started, as on_disable has already
            // run and would not stop it.
            cancel_invoke("Ontime");
            if (game_object()->active_in_hierarchy()) invoke_repeating("Ontime", 0, 1, [this] { Ontime(); });
            break;
        case 2:
        case 3:
            SetShown(jiesuobj, false);
            SetShown(kaiqiobj, false);
            if (remainTime) remainTime->set_text(LocalLanguage::L(t.status == 2 ? "今天没有比赛" : "今日比赛已结束"));
            break;
        default: break;
    }
}

// Takes one second off and draws the rest, borrowing from minutes and hours: 1:00:00 becomes
// 0:59:59, shown as "59:59". The subtraction comes before the drawing, so the first text is one
// second below the time received.
void UIdashiMain::Ontime() {
    if (mHour == 0 && mMin == 0 && mS == 0) {
        // At zero the timer stops itself and leaves the text as it stands; this check also keeps
        // the hours from going below zero.
        cancel_invoke("Ontime");
        return;
    }
    if (mS > 0) {
        --mS;
    } else if (mMin > 0) {
        --mMin;
        mS = 59;
    } else {
        --mHour;
        mMin = mS = 59;
    }
    if (remainTime) remainTime->set_text(GetTimeByDesc(mHour, mMin, mS));
}

// The hours are left out when they are 0: "02:05", but "01:02:05" with an hour.
std::string UIdashiMain::GetTimeByDesc(int hours, int minutes, int seconds) {
    if (hours == 0) return two(minutes) + ":" + two(seconds);
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

// The time used, with unit words: 3725 gives 01, 02 and 05 before the words for hour, minute and
// second. At 0 hours that part is dropped, while minutes and seconds are always written.
std::string UIdashiMain::GetTime(int seconds) {
    const int h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    std::string out;
    if (h != 0) out += two(h) + LocalLanguage::L("时");
    return out + two(m) + LocalLanguage::L("分") + two(s) + LocalLanguage::L("秒");
}

// ---- the VIP card ----

void UIDashiCard::awake() {
    engine::SingleInstance<UIDashiCard>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 50);
    kit::Panel panel = kit::panel(root, "panel", "大师赛VIP", {760, 640}, {});
    close = panel.close;
    GameObject* c = panel.content;
    kit::label(c, "desc", "VIP期间每天可多参加5场大师赛", {640, 120}, {0, 160})->set_color(kit::palette::kInk);
    mPrice = kit::label(c, "mPrice", "", {400, 70}, {0, 40}, kit::kTitleSize, false);
    mPrice->set_color(kit::palette::kSoil);
    // Holds the remaining time. It overlaps the buy button's place, and on_enable shows just one
    // of the two.
    daoqi = widgets::rect(c, "daoqi", {640, 140}, {0, -140});
    kit::label(daoqi, "caption", "剩余时间", {300, 60}, {-160, 0})->set_color(kit::palette::kInk);
    mTime = kit::label(daoqi, "mTime", "", {320, 60}, {150, 0}, kit::kBodySize, false);
    mTime->set_color(kit::palette::kInk);
    buy = kit::labelled_button(c, "buy", "购买", {360, 110}, {0, -160}, kit::Tone::Reward, "gem").button;
    buy->on_click().add_listener([] {
        UIdashiMain::Pages* p = UIdashiMain::pages.get();
        // pay_begin may refuse, and then nothing is sent. With no Pages registered the request
        // goes out directly.
        if (p && !p->pay_begin()) return;
        Servers::SendMsg<Protocal::dashi_recharge>();
    });
    NetSession::On<Protocal::dashi_recharge>([](NetSession*, const Protocal::dashi_recharge& res) {
        if (inst) inst->OnAnswer(res.error);
    });
}

// Price and VIP state are read at every showing, so the card follows the record last received.
// Without a product row the price is written as 0.
void UIDashiCard::on_enable() {
    const OrderSD::Record* r = OrderSD::inst ? OrderSD::inst->find(kProductRow) : nullptr;
    mPrice->set_text(Price(r ? r->rmb : 0) + LocalLanguage::L("元"));
    const UIdashiMain* page = UIdashiMain::inst;
    // Status 2 is the one treated as a running VIP: it shows the time left in place of the buy
    // button. Without the main page the card offers the purchase.
    const bool vip = page && page->vipstatus == 2;
    if (vip) mTime->set_text(getData(page->vipremaintime));
    buy->game_object()->set_active(!vip);
    daoqi->set_active(vip);
}

void UIDashiCard::OnAnswer(uint32_t error) {
    // Closes what pay_begin opened and so runs for every answer, before the error is looked at.
    if (UIdashiMain::Pages* p = UIdashiMain::pages.get()) p->pay_done();
    switch (error) {
        case 0:
            MessageAlert::Show(LocalLanguage::L("充值成功"));
            // The new record brings the VIP status and its remaining time to the main page, where
            // the card reads them at its next showing.
            Servers::SendMsg<Protocal::records_req>();
            page::hide(this);
            break;
        case 1: MessageAlert::Show(LocalLanguage::L("您已经是VIP了")); break;
        case 2: MessageAlert::Show(LocalLanguage::L("找不到支付配置")); break;
        default: break;
    }
}

// Days, hours and minutes, with the seconds dropped: 93784 gives 1 day, 02 hours and 03 minutes.
std::string UIDashiCard::getData(int seconds) {
    const int d = seconds / 86400, h = seconds % 86400 / 3600, m = seconds % 3600 / 60;
    return std::to_string(d) + LocalLanguage::L("天") + two(h) + LocalLanguage::L("小时") + two(m) + LocalLanguage::L("分钟");
}

// Turns hundredths into a price and leaves out a zero fraction: 600 gives "6", 605 gives "6.05"
// and 1250 gives "12.50".
std::string UIDashiCard::Price(int hundredths) {
    std::string out = std::to_string(hundredths / 100);
    if (const int cents = hundredths % 100; cents != 0) out += "." + two(cents);
    return out;
}
