/*
 * One dialog serves the timer, seed, shop and master chests and the card pools. InitPage remembers
 * which chest is shown, fills its contents and leaves one action visible; the button handlers read
 * the remembered chest and send the request. The countdown is kept on the page as hours, minutes
 * and seconds: SetLeft writes it from a start time and a duration, and Ontime takes off a second
 * per tick. OnSpeedUp corrects it from the server's answer, while OnCardPool passes a purchase on
 * to the chest-opening view. Views are made once in Build, and table-dependent settings wait for
 * the first InitPage.
 */
#include "progression/baoxiangpage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/data/AccountLvl.h"
#include "core/data/Ctt.h"
#include "core/data/HeroSD.h"
#include "core/data/TboxSD.h"
#include "core/net/NetSession.h"
#include "core/platform/DataReport.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/ChestPages.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}
// A button is switched through its background object, which is also what ShowOnly compares
// against.
void shown(const kit::LabelButton& b, bool on) { shown(b.background ? b.background->game_object() : nullptr, on); }

uint64_t now() { return Util::GetUTCTimeStamp(); }

// Seconds from start to now by the device clock, signed: a start ahead of the clock gives a negative count.
int64_t since(uint64_t start) {
    // The smaller value is taken from the larger, because unsigned 90 - 100 would wrap to a huge
    // number; a clock of 90 and a start of 100 give -10. Callers computing the time left raise a
    // negative result to 0.
    const uint64_t t = now();
    if (t >= start) return int64_t(std::min<uint64_t>(t - start, uint64_t(INT64_MAX)));
    return -int64_t(std::min<uint64_t>(start - t, uint64_t(INT64_MAX)));
}

// Never below 1, and 1 as well when there are no chest pages to ask, so PreviewOf gets a usable
// level.
int level_now() {
    if (ChestPages* pages = ChestPages::seam.get()) return std::max(pages->lobby_level(), 1);
    return 1;
}

std::string level_text() {
    // The heading takes its level from the player's experience, while the amounts in the preview
    // use level_now.
    const AccountLvl::Record* level = AccountLvl::GetRecordByExp(Playerdata::Exp);
    return std::to_string(level ? level->lvl : 1) + LocalLanguage::L("阶宝箱");
}

void set_lg(engine::ui::Text* t, std::string_view text) {
    if (t) ModifyLanguage::get(t->game_object())->SetLG(text);
}

// One cell of the contents: an icon, a name and a value.
engine::ui::Text* cell(GameObject* parent, const char* name, const char* icon, const char* title, engine::Vec2 pos,
                       engine::ui::Text** title_text = nullptr) {
    // Returns the value text, which InitPage fills for each chest. The title is handed out only on
    // request, for a cell that is renamed later, as FirstRun does with the keys cell.
    kit::ListRow row = kit::list_row(parent, name, {400, 110}, pos, title, icon);
    if (title_text) *title_text = row.title;
    engine::ui::Text* value = kit::label(row.root, "value", "", {130, 80}, {125, 0}, kit::kBodySize, false);
    value->set_color(kit::palette::kSoil);
    return value;
}

// Null means that the position is not a live lobby slot. That is a normal case, since the dialog
// also shows chests that have none, so callers must check the result.
BaoxiangSlot* lobby_slot(int pos) {
    Tboxes* boxes = Tboxes::inst;
    if (!boxes || pos < 0 || size_t(pos) >= boxes->mTboxes.size()) return nullptr;
    BaoxiangSlot* slot = boxes->mTboxes[size_t(pos)];
    return slot && slot->alive() ? slot : nullptr;
}

// The card pool shown for a card-pool id: record 4 for pool 2, else record 0 (null when the table has it not).
const tbox_h::Record* pool_record(int sid) {
    const size_t at = sid == 2 ? 4 : 0;
    if (!tbox_h::inst || at >= tbox_h::inst->records.size()) return nullptr;
    return &tbox_h::inst->records[at];
}

}  // namespace

// ---- pure rules ----

std::string baoxiangpage::Decimal(double v) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits: 2.0 gives "2" and 2.5 gives "2.5".
    // It also hides float noise, so a fraction of 0.15 times 100 prints as "15".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string baoxiangpage::CardText(float v) {
    // Rounds down, but a positive amount never shows as 0: 0.3 gives "1", 2.7 gives "2". Written
    // as !(v > 0), the test also sends a NaN to "0".
    if (!(v > 0)) return "0";
    if (v > 1) return std::to_string(int64_t(std::floor(std::min(v, 2e9f))));
    return "1";
}

std::string baoxiangpage::ClockText(int hour, int min) {
    return std::to_string(hour) + LocalLanguage::L("小时") + std::to_string(min) + LocalLanguage::L("分钟");
}

baoxiangpage::Preview baoxiangpage::PreviewOf(const TboxSD_Record& box, int sid, int level) {
    Preview p;
    // The level picks the column entry; a level the columns do not reach takes their nearest end.
    auto at = [level](const std::vector<int32_t>& column) -> int32_t {
        if (column.empty()) return 0;
        // Level 1 reads entry 0. With ten entries, level 12 reads entry 9 and level 0 reads entry
        // 0. The empty column is handled first because the clamp needs an upper end of at least 1.
        return column[size_t(std::clamp(level, 1, int(column.size())) - 1)];
    };
    p.coins = "X" + std::to_string(at(box.coin));
    // The key chance is filled for the same ids, below 5, for which InitPage shows the
    // coins-and-keys cells; a ddr of 0.25 gives "25%".
    if (sid < 5) p.key = Decimal(double(box.ddr) * 100) + "%";
    for (size_t k = 0; k < p.cards.size(); ++k) {
        // A quality without a factor counts as 0 and shows "0". With a factor of 0.2 and 12 cards
        // at this level the product is 2.4, shown as "2".
        const float factor = k < box.hccs.size() ? box.hccs[k] : 0.0f;
        p.cards[k] = CardText(factor * float(at(box.hcc)));
    }
    // A chest with a nonzero hct3 shows a fixed "1"; otherwise the value is a chance, so 0.05
    // gives "5%".
    p.extra = box.hct3 != 0 ? "1" : Decimal(double(box.hc_extral_client) * 100) + "%";
    return p;
}

// ---- the dialog ----

void baoxiangpage::awake() {
    engine::SingleInstance<baoxiangpage>::awake();
    // The views are built before the answer handlers are registered, since OnSpeedUp writes to the
    // countdown text.
    Build();
    NetSession::On<Protocal::ad_dec_opentime_req::res>([](NetSession*, const Protocal::ad_dec_opentime_req::res& res) {
        if (baoxiangpage* page = baoxiangpage::inst) page->OnSpeedUp(res);
    });
    NetSession::On<tbox_h_result>([](NetSession*, const tbox_h_result& res) {
        if (baoxiangpage* page = baoxiangpage::inst) page->OnCardPool(res);
    });
}

void baoxiangpage::Build() {
    GameObject* root = game_object();
    kit::make_popup(root, 60, [this] { page::hide(this); });
    mPanel = kit::panel(root, "panel", " ", {960, 1560}, {0, 20}, {.close_hides = false, .translate_title = false});
    GameObject* body = mPanel.root;
    mTitleName = mPanel.title;
    mBtnclose = mPanel.close;
    mBtnclose->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    mLevelLabel = kit::label(body, "level", "", {600, 56}, {0, 590}, kit::kBodySize, false);
    mLevelLabel->set_color(kit::palette::kSoil);
    mModelpoint = widgets::rect(body, "mModelpoint", {240, 240}, {0, 410});

    // The contents: coins (with the key chance for the timer chests), the three card qualities, the extra card.
    mValue1 = widgets::rect(body, "mValue1", {860, 560}, {0, 0});
    mCoinAndKeyPage = widgets::rect(mValue1, "mCoinAndKeyPage", {860, 120}, {0, 210});
    mCointext = cell(mCoinAndKeyPage, "coins", "coin", "金币", {-215, 0});
    mKeytext = cell(mCoinAndKeyPage, "keys", "gem", "钥匙", {215, 0}, &mKeyTitle);
    // Lies on the same spot as mCoinAndKeyPage; InitPage shows one of the two.
    mOnlyCoinPage = widgets::rect(mValue1, "mOnlyCoinPage", {860, 120}, {0, 210});
    mOnlyCointext = cell(mOnlyCoinPage, "coins", "coin", "金币", {0, 0});
    mPcardtext = cell(mValue1, "mPcard", "cards", "普通卡", {-215, 70});
    mXcardtext = cell(mValue1, "mXcard", "cards", "稀有卡", {215, 70});
    mYcardtext = cell(mValue1, "mYcard", "cards", "史诗卡", {-215, -70});
    mCcardtext = cell(mValue1, "mCcard", "hero", "传说卡", {215, -70});

    // The card pools: four heroes of pool 1 and six of pool 2.
    mValue2 = widgets::rect(body, "mValue2", {860, 620}, {0, -20});
    GameObject* four = widgets::rect(mValue2, "pool1", {860, 620});
    // The order of creation matters: InitPage picks the pools as child 0 and child 1 of mValue2.
    GameObject* six = widgets::rect(mValue2, "pool2", {860, 620});
    auto card = [](GameObject* parent, size_t i, engine::Vec2 pos) {
        return UIHeroSlot::Make(parent, "card" + std::to_string(i), {180, 240}, pos, 0, 0);
    };
    // Four cards in one row, at x -315, -105, 105 and 315.
    for (size_t i = 0; i < 4; ++i) mV_four.push_back(card(four, i, {-315.0f + 210.0f * float(i), 0}));
    // Six cards in two rows of three: card 4 is in column 1 of the lower row, at x 0 and y -160.
    for (size_t i = 0; i < 6; ++i)
        mV_six.push_back(card(six, i, {-210.0f + 210.0f * float(i % 3), i < 3 ? 140.0f : -160.0f}));

    // The actions at the bottom.
    const engine::Vec2 action{0, -580};
    // The bottom buttons share one position, so they rely on ShowOnly to keep a single one
    // visible.
    mStartOnclickBtn = kit::labelled_button(body, "mStartOnclickBtn", "开始解锁", {520, 130}, action, kit::Tone::Action, "timer");
    if (auto* rt = mStartOnclickBtn.label->game_object()->get_component<engine::ui::RectTransform>()) {
        rt->set_size_delta({380, 60});
        rt->set_anchored_position({50, 24});
    }
    mStartHours = kit::label(mStartOnclickBtn.background->game_object(), "hours", "", {380, 44}, {50, -30}, kit::kSmallSize, false);
    mStartHours->set_color(engine::ui::Color::white());

    mDaojishiPage = widgets::rect(body, "mDaojishiPage", {860, 300}, {0, -500});
    kit::Counter clock = kit::counter(mDaojishiPage, "clock", "timer", {420, 70}, {0, 90});
    mTimeDaojishi = clock.value;
    mEndOnclickBtn_lg = kit::labelled_button(mDaojishiPage, "mEndOnclickBtn_lg", "观看广告", {400, 120}, {-215, -60},
                                             kit::Tone::Info, "ad");
    mEndOnclickBtn = kit::labelled_button(mDaojishiPage, "mEndOnclickBtn", "", {400, 120}, {215, -60}, kit::Tone::Reward, "gem");
    mEndOnclickDamionstext = mEndOnclickBtn.label;
    // FirstRun shows the objects of mNG_Objs in economy variant 2 and those of mLG_Objs in variant
    // 1. The diamond button, and later the price label of the confirmation, belong to the first
    // list; the ad button belongs to the second.
    mNG_Objs.push_back(mEndOnclickBtn.background->game_object());
    mLG_Objs.push_back(mEndOnclickBtn_lg.background->game_object());

    mShopOnclickBtn = kit::labelled_button(body, "mShopOnclickBtn", "", {460, 130}, action, kit::Tone::Reward, "gem");
    kit::LabelButton seed = kit::labelled_button(body, "mZhongziBtn", "打开", {460, 130}, action, kit::Tone::Action, "chest");
    mZhongziBtn = seed.background->game_object();
    mBtnZhongzi = seed.button;
    kit::LabelButton master = kit::labelled_button(body, "mDashiBtn", "", {460, 130}, action, kit::Tone::Reward, "master");
    mDashiBtn = master.background->game_object();
    mBtnDashi = master.button;
    DashiTxt = master.label;
    mCardpoolBtn = kit::labelled_button(body, "mCardpoolBtn", "打开", {460, 130}, action, kit::Tone::Reward, "cards");

    // The diamond speed-up's confirmation, above the dialog.
    GameObject* tip = widgets::stretch(root, "mBuytippage");
    mBuytip = kit::make_popup(tip, 61, [this] { shown(mBuytippage, false); });
    mBuytippage = tip;
    kit::Panel ask = kit::panel(tip, "panel", "钻石", {760, 520}, {}, {.close_hides = false});
    btn_Buyclose = ask.close;
    kit::label(ask.root, "text", "宝箱需要时间解锁，也可以用钻石加速。", {660, 160}, {0, 40});
    kit::LabelButton buy = kit::labelled_button(ask.root, "btn_Buy", "", {360, 120}, {0, -170}, kit::Tone::Reward, "gem");
    btn_Buy = buy.button;
    mNG_Objs.push_back(buy.label->game_object());
    mBuyPrice = buy.label;
    // Starts closed; OnDiamondSpeedUp opens it, and buying, closing or hiding the dialog closes it
    // again.
    tip->set_active(false);


    mStartOnclickBtn.button->on_click().add_listener([this] { OnStart(); });
    mEndOnclickBtn.button->on_click().add_listener([this] { OnDiamondSpeedUp(); });
    btn_Buy->on_click().add_listener([this] { OnBuySpeedUp(); });
    btn_Buyclose->on_click().add_listener([this] {
        AudioMgr::Click();
        shown(mBuytippage, false);
    });
    mEndOnclickBtn_lg.button->on_click().add_listener([this] { OnAdSpeedUp(); });
    mShopOnclickBtn.button->on_click().add_listener([this] { OnShop(); });
    mBtnZhongzi->on_click().add_listener([this] { OnSeed(); });
    mBtnDashi->on_click().add_listener([this] { OnMaster(); });
    mCardpoolBtn.button->on_click().add_listener([this] { OnCardPoolBuy(); });
}

void baoxiangpage::FirstRun() {
    // Economy variant 1 offers the ad, variant 2 the diamonds (with its price): in variant 2 the ad's 166
    // would go out as the paid 196.
    const int edition = Ctt::data_version();
    // Any other variant leaves both groups as Build made them.
    if (edition == 1 || edition == 2) {
        for (GameObject* o : mLG_Objs) shown(o, edition == 1);
        for (GameObject* o : mNG_Objs) shown(o, edition == 2);
    }
    // The confirmation gets its price in every variant, but the speed-up button only in variant 2.
    // Both are written once here, so a constant that changes later does not reach them.
    const std::string price = Decimal(double(Ctt::Get(kSpeedUpPriceId)));
    mBuyPrice->set_text(price);
    if (edition == 2) mEndOnclickDamionstext->set_text(price);
    set_lg(mKeyTitle, edition == 2 ? "钻石" : "钥匙");
}

void baoxiangpage::on_enable() {
    GameMain::mSecPage = true;
    // The ad speed-up's impression would be reported here when it shows (nothing is reported).
    if (channel::inst && channel::inst->cur_config.adBtn == 1) shown(mEndOnclickBtn_lg, false);
}

void baoxiangpage::on_disable() {
    // The timer has to stop with the page; a tick left running would go on counting and call
    // page::hide for a dialog already closed.
    cancel_invoke(kOntime);
    if (GameObject* model = mCurrentTbox.get()) world().destroy(model);
    mCurrentTbox.reset();
    shown(mBuytippage, false);
    GameMain::mSecPage = false;
    // Only a dialog shown for a chest asks the growth plan again (not the page's creation).
    if (!std::exchange(mShown, false)) return;
    if (ChestPages* pages = ChestPages::seam.get()) pages->chest_dialog_hidden();
}

void baoxiangpage::update() {
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}

void baoxiangpage::PlaceModel(const std::string& path) {
    // Goes from the last child to the first, so removing one does not shift the indices still to
    // be visited.
    for (size_t i = mModelpoint->child_count(); i-- > 0;) world().destroy(mModelpoint->child(i));
    // The dialog draws the chest as its picture; the model's path names it.
    GameObject* model = kit::icon_button(mModelpoint, path.empty() ? "chest" : path, "chest", {240, 240}).button->game_object();
    mCurrentTbox = model;
}

void baoxiangpage::ShowOnly(GameObject* action) {
    // Shows the given action and hides the other five, so ShowOnly(nullptr) hides them all. A new
    // action has to be added to this list, or it would stay visible beside the others.
    for (GameObject* o : {mStartOnclickBtn.background->game_object(), mDaojishiPage, mShopOnclickBtn.background->game_object(),
                          mZhongziBtn, mDashiBtn, mCardpoolBtn.background->game_object()})
        shown(o, o == action);
    // The ad speed-up's impression, whenever it shows (the record goes nowhere).
    if (action == mDaojishiPage && mEndOnclickBtn_lg.background->game_object()->active_in_hierarchy())
        DataReport::AdButtonShow(DataReport::AdPosition::tbox_cd).Report();
}

void baoxiangpage::InitTbox_h() {
    mHeroCards.clear();
    if (!tbox_h::inst) return;
    const auto& records = tbox_h::inst->records;
    // Takes at most kHeroCards records, and fewer when the table is shorter, so the end iterator
    // stays within the table.
    mHeroCards.assign(records.begin(), records.begin() + long(std::min(records.size(), kHeroCards)));
    for (size_t i = 0; i < mHeroCards.size(); ++i) {
        const HeroSD::Record* hero = HeroSD::inst ? HeroSD::inst->find(int(mHeroCards[i].hero_id)) : nullptr;
        // The first four records fill pool 1 and the following ones pool 2, so record 4 is the
        // first card of pool 2. pool_record relies on the same layout when it takes record 4 for
        // pool 2's name and model.
        UIHeroSlot* card = i < 4 ? (i < mV_four.size() ? mV_four[i] : nullptr)
                                 : (i - 4 < mV_six.size() ? mV_six[i - 4] : nullptr);
        if (hero && card) card->SetData(*hero);
    }
}

// Parameter opent is the time the unlocking started, 0 if it has not, while box->opent is the
// duration in seconds. The page is shown before its contents are filled, and the paths with
// nothing to offer hide it again.
void baoxiangpage::InitPage(int sid, uint64_t opent, int posIndex, bool CardPool) {
    Log::info("chest dialog: chest ", sid, " at ", posIndex, CardPool ? " (card pool)" : "", ", unlock start ", opent);
    // The dialog's first run for a chest (the page's creation shows and hides it once before the tables).
    if (!std::exchange(mRan, true)) FirstRun();
    // Tells on_disable that a real chest was shown, so that hiding the dialog is passed on to the
    // chest pages once.
    mShown = true;
    page::show(this);
    mLevelLabel->set_text(level_text());
    shown(mCardpoolBtn, false);
    shown(mTitleName ? mTitleName->game_object() : nullptr, true);
    const bool keys = sid < 5;
    shown(mCoinAndKeyPage, keys);
    shown(mOnlyCoinPage, !keys);

    // A card pool needs no entry in the chest table and returns early. It sets curTboxId, which
    // OnCardPoolBuy sends, but leaves mCurrentTboxIndex as it was.
    if (CardPool) {
        shown(mValue1, false);
        shown(mValue2, true);
        shown(mValue2->child(0), sid != 2);
        shown(mValue2->child(1), sid == 2);
        shown(mLevelLabel->game_object(), false);
        curTboxId = sid;
        const tbox_h::Record* pool = pool_record(sid);
        PlaceModel(pool ? pool->model : std::string());
        set_lg(mTitleName, pool ? pool->name : std::string());
        ShowOnly(mCardpoolBtn.background->game_object());
        return;
    }
    shown(mLevelLabel->game_object(), true);
    shown(mValue1, true);
    shown(mValue2, false);
    mCurrentTboxIndex = posIndex;
    curTboxId = sid;
    const TboxSD_Record* box = TboxSD::inst ? TboxSD::inst->find(sid) : nullptr;
    // The page is already visible here, so it must be hidden again, or it would show the previous
    // chest's contents.
    if (!box) {
        Log::error("chest dialog: no chest ", sid, " in the chest table");
        page::hide(this);
        return;
    }
    PlaceModel(box->model);
    set_lg(mTitleName, box->name);
    const Preview p = PreviewOf(*box, sid, level_now());
    // Both coin texts are filled, because which of the two cells is visible was decided above by
    // the chest id.
    mCointext->set_text(p.coins);
    mOnlyCointext->set_text(p.coins);
    mKeytext->set_text(p.key);
    mPcardtext->set_text(p.cards[0]);
    mXcardtext->set_text(p.cards[1]);
    mYcardtext->set_text(p.cards[2]);
    mCcardtext->set_text(p.extra);

    // The chest's openc chooses the action: 1 a timed unlock, 2 the seed button, 3 the shop price,
    // 6 the master price. Any other value shows the contents without a button.
    switch (box->openc) {
        case 1:
            if (opent == 0) {
                ShowOnly(mStartOnclickBtn.background->game_object());
                // The duration is turned into hours and keeps its fraction: 10800 seconds give 3
                // and 5400 give 1.5.
                mStartHours->set_text(Decimal(double(box->opent) / 3600.0) + LocalLanguage::L("小时"));
            } else if (const int64_t ran = since(opent); ran < box->opent) {
                ShowOnly(mDaojishiPage);
                // A start ahead of the clock has the whole time left, never more.
                SetLeft(int64_t(box->opent) - std::max<int64_t>(ran, 0));
                // The old timer is cancelled first, because opening a second chest with one still
                // running could take off two seconds per second.
                cancel_invoke(kOntime);
                invoke_repeating(kOntime, 0, 1, [this] { Ontime(); });
                // The lobby slot gets the same start time, so its countdown and the dialog's
                // follow the same unlock.
                if (BaoxiangSlot* slot = lobby_slot(posIndex)) slot->StartTimeCutdown(opent);
            } else {
                // The unlock time has run out, so there is neither a start nor a speed-up to
                // offer.
                page::hide(this);
            }
            return;
        case 2: ShowOnly(mZhongziBtn); return;
        case 3:
            ShowOnly(mShopOnclickBtn.background->game_object());
            mShopOnclickBtn.label->set_text("X" + std::to_string(box->dcount));
            return;
        case 6:
            ShowOnly(mDashiBtn);
            DashiTxt->set_text(std::to_string(box->dcount));
            return;
        default: ShowOnly(nullptr); return;
    }
}

void baoxiangpage::SetLeft(int64_t left) {
    // Time already past becomes 0, and the next tick then closes the dialog. As an example of the
    // split, 3725 seconds become 1 hour, 2 minutes and 5 seconds.
    left = std::clamp<int64_t>(left, 0, INT32_MAX);
    mHour = int(left / 3600);
    mMin = int((left % 3600) / 60);
    mS = int(left % 60);
    if (mTimeDaojishi) mTimeDaojishi->set_text(ClockText(mHour, mMin));
}

void baoxiangpage::TimeCutdown(int s) { SetLeft(s); }

void baoxiangpage::HideStart() { shown(mStartOnclickBtn, false); }

void baoxiangpage::StartOnclick(uint64_t opent, int sid) {
    // Moves the open dialog from the start button to the countdown. An unknown chest counts as
    // having no duration, so the next tick closes the dialog.
    ShowOnly(mDaojishiPage);
    const TboxSD_Record* box = TboxSD::inst ? TboxSD::inst->find(sid) : nullptr;
    SetLeft(int64_t(box ? box->opent : 0) - std::max<int64_t>(since(opent), 0));
    cancel_invoke(kOntime);
    invoke_repeating(kOntime, 0, 1, [this] { Ontime(); });
}

void baoxiangpage::BreakOntime() {
    shown(mDaojishiPage, false);
    cancel_invoke(kOntime);
    page::hide(this);
}

void baoxiangpage::Ontime() {
    // Zero is tested before a second is taken off, so the parts never go negative and the dialog
    // closes one tick after the count reaches 0.
    if (mHour <= 0 && mMin <= 0 && mS <= 0) {
        shown(mDaojishiPage, false);
        cancel_invoke(kOntime);
        page::hide(this);
        return;
    }
    // Borrows from the next larger part when the seconds are used up: 1:00:00 becomes 0:59:59.
    if (mS > 0) {
        --mS;
    } else if (mMin > 0) {
        --mMin;
        mS = 59;
    } else {
        --mHour;
        mMin = 59;
        mS = 59;
    }
    // The text has no seconds, so it changes once a minute although the count runs every second.
    mTimeDaojishi->set_text(ClockText(mHour, mMin));
}

// ---- buttons ----

void baoxiangpage::OnStart() {
    AudioMgr::Click();
    // Only asks the server; the dialog does not switch to the countdown here but in StartOnclick.
    Protocal::tbox_unlock_req req;
    req.boxidx = uint32_t(std::max(mCurrentTboxIndex, 0));
    Servers::SendMsg(req);
}

void baoxiangpage::OnDiamondSpeedUp() {
    AudioMgr::Click();
    kit::open_popup(mBuytip, game_object());
}

void baoxiangpage::OnBuySpeedUp() {
    AudioMgr::Click();
    Protocal::ad_dec_opentime_req req;
    req.boxidx = uint32_t(std::max(mCurrentTboxIndex, 0));
    // The second template argument sends the request under the diamond id. Its contents match
    // those of the ad speed-up, so the id alone tells the two apart.
    Servers::SendMsg<Protocal::ad_dec_opentime_req, Protocal::ad_dec_opentime_req::diamond_id>(req);
    shown(mBuytippage, false);
}

void baoxiangpage::OnAdSpeedUp() {
    if (!channel::inst) return;
    // Copied at the tap, because the dialog may show another chest by the time the ad's callback
    // runs.
    const uint32_t boxidx = uint32_t(std::max(mCurrentTboxIndex, 0));
    channel::inst->ShowAd(
        [boxidx] {
            Protocal::ad_dec_opentime_req req;
            req.boxidx = boxidx;
            Servers::SendMsg(req);
        },
        "宝箱", "减少时间");
    GameMain::ReportAdStart("宝箱加速");
}

void baoxiangpage::OnShop() {
    AudioMgr::Click();
    // Lets one shop request through at a time: the flag is cleared before sending, and further
    // taps do nothing until it is set again. set_btn_recover is called after the request.
    if (!GameMain::ctrl_restart) {
        Log::info("false");
        return;
    }
    GameMain::ctrl_restart = false;
    Protocal::tbox_open_new_req req;
    // The from values used by the three open buttons, 2, 3 and 6, match the openc cases that show
    // those buttons.
    req.from = 3;
    req.boxidx = uint32_t(std::max(mCurrentTboxIndex, 0));
    Servers::SendMsg(req);
    if (GameMain* game = GameMain::inst) game->set_btn_recover();
}

void baoxiangpage::OnSeed() {
    AudioMgr::Click();
    Protocal::tbox_open_new_req req;
    req.from = 2;
    Servers::SendMsg(req);
    engine::Prefs& prefs = world().prefs();
    // The marker includes the player's id, so another account on the same device gets its own
    // first opening.
    const std::string key = std::to_string(UILogin::loginRes.pid) + kSeedMarker;
    if (prefs.has(key)) return;
    if (channel::inst) channel::inst->finishiXSYD();
    prefs.set_int(key, 1);
    // Preferences without a file are left in memory, where the marker still works for the current
    // run.
    if (!prefs.file().empty()) prefs.save();
}

void baoxiangpage::OnMaster() {
    AudioMgr::Click();
    Protocal::tbox_open_new_req req;
    req.from = 6;
    // A master chest is named by its chest id in boxidx, unlike the shop request, which sends the
    // position.
    req.boxidx = uint32_t(std::max(curTboxId, 0));
    Servers::SendMsg(req);
}

void baoxiangpage::OnCardPoolBuy() {
    // Bought for real money: one purchase at a time.
    ChestPages* pages = ChestPages::seam.get();
    // purchase_begin must succeed before anything is sent; its counterpart purchase_done is called
    // when the answer arrives in OnCardPool.
    if (!pages || !pages->purchase_begin()) return;
    Log::info("card pool ", curTboxId);
    tbox_h_open req;
    req.boxid = uint32_t(std::max(curTboxId, 0));
    Servers::SendMsg(req);
}

// ---- answers ----

void baoxiangpage::OnSpeedUp(const Protocal::ad_dec_opentime_req::res& res) {
    // With any error the countdown, the lobby slot and the diamond balance stay as they were.
    if (res.error == 2) {
        MessageAlert::Show(LocalLanguage::L("钻石不够"));
        return;
    }
    if (res.error == 1) {
        MessageAlert::Show(LocalLanguage::L("该位置没有宝箱"));
        return;
    }
    if (res.error != 0) return;
    // The answer carries the new balance, not the price, hence wallet::Set. Without the currency
    // bar the balance is stored directly, capped to the range of int.
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshDiamonds(wallet::Set{res.diamond});
    else Playerdata::Keys = int(std::min<uint32_t>(res.diamond, INT32_MAX));
    // The dialog may have moved on to a chest without a lobby slot (the seed or a shop chest): the
    // answer then changes no slot.
    BaoxiangSlot* slot = lobby_slot(mCurrentTboxIndex);
    if (!slot) {
        Log::info("chest speed-up answer for position ", mCurrentTboxIndex, ", which is no lobby slot");
        return;
    }
    // A speed-up arrives as a new start time, with the duration unchanged. If 1800 of 3600 seconds
    // now count as passed, 1800 are left. The dialog's running timer continues from the new
    // figures and needs no restart.
    slot->mStartTime = res.unlock_t;
    SetLeft(int64_t(slot->opent) - std::max<int64_t>(since(res.unlock_t), 0));
    slot->SetTime(res.unlock_t, uint64_t(std::max(slot->opent, 0)));
    if (GameMain* game = GameMain::inst) game->ReportAd("宝箱加速", "缩短时间", "成功");
}

void baoxiangpage::OnCardPool(const tbox_h_result& res) {
    // Releases the purchase first, so that the next one can begin even if there is no view to show
    // this result.
    if (ChestPages* pages = ChestPages::seam.get()) pages->purchase_done();
    // The bought cards are packed as a normal chest result so that the chest-opening view can show
    // them. Coins, diamonds and experience are filled from the values held locally, with negative
    // ones raised to 0 before the unsigned cast.
    Protocal::tbox_open_new_req::res result;
    for (const auto& h : res.heros) result.rewards.heros.push_back({h.heroid, h.cardCount});
    result.rewards.curCoins = uint32_t(std::max(Playerdata::Coins, 0));
    result.rewards.curDiamond = uint32_t(std::max(Playerdata::Keys, 0));
    result.from = 3;
    result.boxidx = res.boxid;
    result.curCount = uint32_t(std::max<int64_t>(Playerdata::Exp, 0));
    if (BaoxiangAlert* alert = BaoxiangAlert::inst) alert->OnOpenResult(result, true);
}
