/*
 * Builds the lobby's widgets in code, wires their taps and turns account, chest and co-op data
 * into what they show. awake creates the widgets and sprites the other methods use, start attaches
 * the tap listeners, and on_enable and on_disable start and stop the countdowns. Methods such as
 * OnExpUpdate and OnJifenUpdate write plain text and number fields, which update then copies into
 * the texts and bars; a page that writes such a field needs no widget of the lobby. Chest and
 * co-op answers arrive through handlers that look the page up by inst. The team cards, reminders
 * and icons skip this path and are set directly.
 */
#include "match/UIfightmainpage.h"

#include <algorithm>
#include <ctime>

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/app/PageListen.h"
#include "core/app/TimeCallback.h"
#include "core/data/TboxSD.h"
#include "core/net/NetSession.h"
#include "progression/SmallRedPoint.h"
#include "core/data/AccountLvl.h"
#include "core/app/Servers.h"
#include "core/text/LocalLanguage.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/RankMsg.h"
#include "engine/log.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "match/AlertFightType.h"
#include "progression/AchievementPage.h"
#include "progression/BaoxiangSlot.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/GrowthplanPage.h"
#include "progression/TaskPage.h"
#include "progression/baoxiangpage.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/New_CumelativePay.h"
#include "shop/New_buy_active.h"
#include "shop/buy_active.h"
#include "social/ConversationPage.h"
#include "social/PveSecondPage.h"
#include "social/UIdashiMain.h"
#include "social/ActivityTabPage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::Log;
using engine::Vec2;

namespace {

// Files are numbered from 1 and the vector from 0, so "ui/lvlicon/" with 21 gives out[0] from file
// 1 and out[20] from file 21. The level-to-index sums in OnExpUpdate and MiddleBgIndex build on
// that offset.
std::vector<UIfightmainpage::SpriteRef> stand_in_sprites(engine::Resources& resources, const std::string& folder,
                                                         int count) {
    std::vector<UIfightmainpage::SpriteRef> out;
    for (int i = 1; i <= count; ++i) {
        const std::string path = folder + std::to_string(i);
        auto sprite = resources.load<engine::Sprite>(path);
        // A picture that fails to load gets a 64 by 64 placeholder instead of being skipped;
        // leaving it out would shift the later levels down by one place.
        if (!sprite) sprite = std::make_shared<const engine::Sprite>(engine::Sprite{std::to_string(i), path, {64, 64}, {}});
        out.push_back(std::move(sprite));
    }
    return out;
}

engine::ui::Image* picture_image(engine::GameObject* parent, std::string name, const std::string& path, engine::Vec2 size,
                                 engine::Vec2 pos) {
    engine::ui::Image* image = widgets::image(parent, std::move(name), size, pos);
    image->set_sprite(parent->world().service<engine::Resources>().load<engine::Sprite>(path));
    return image;
}

// update calls this again and again with mostly unchanged strings, so the compare leaves an equal
// text alone. A null text is ignored.
void set_text(engine::ui::Text* text, const std::string& value) {
    if (text && text->text() != value) text->set_text(value);
}

// Shows nothing when AlertFightType has no instance or returns no dialog for the index. start uses
// index 0 for versus and 1 for co-op.
void show_dialog(size_t i) {
    if (AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(i) : nullptr) page::show(dialog);
}

}  // namespace

void UIfightmainpage::awake() {
    engine::SingleInstance<UIfightmainpage>::awake();
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, 10);

    // The account: the rank icon, then the experience (trophies) bar with its text.
    mDuanweiImage = widgets::image(root, "mDuanweiImage", {110, 110}, {-455, 775});
    picture_image(root, "expIcon", kit::icon_path("trophy"), {60, 60}, {-360, 775});
    mExpBar = kit::progress_bar(root, "mExpSlider", {520, 46}, {-60, 775});

    // Left: tasks and achievements.
    mTask = kit::icon_button(root, "mTask", "tasks", {120, 150}, {-450, 590}, "任务").button;
    mAchevement = kit::icon_button(root, "mAchevement", "achievements", {120, 150}, {-450, 420}, "成就").button;

    // Right: the activity buttons, four to a row, each with its icon and its name.
    struct Activity {
        // A pointer to member lets the table name the field each button is stored in, so a new
        // activity needs one table row and no change to the loop.
        engine::ui::Button* UIfightmainpage::*field;
        const char* name;
        const char* icon;
        const char* label;
    };
    static constexpr Activity kActivities[] = {
        {&UIfightmainpage::mFirstPayPage_btn, "mFirstPayPage_btn", "firstpay", "首充礼包"},
        {&UIfightmainpage::leijiPay_btn, "leijiPay_btn", "cumulative", "累计充值"},
        {&UIfightmainpage::mNewLeichong_btn, "mNewLeichong_Obj", "cumulative", "新累充"},
        {&UIfightmainpage::mGrowplan_btn, "mGrowplan_btn", "growth", "成长基金"},
        {&UIfightmainpage::btn_buy_active, "btn_buy_active", "bundle", "每日特惠"},
        {&UIfightmainpage::mNewLeigou_btn, "mNewLeigou_btn", "bundle", "新手特惠"},
        {&UIfightmainpage::turntable_btn, "turntable_btn", "wheel", "幸运转盘"},
        {&UIfightmainpage::ad_btn, "ad_btn", "ad", "广告任务"},
    };
    for (size_t i = 0; i < std::size(kActivities); ++i) {
        const Activity& a = kActivities[i];
        // i / 4 is an integer division made before the float conversion and gives the row. Entry 5
        // lands in column 1, row 1: x = -10 + 150 = 140, y = 600 - 175 = 425.
        const Vec2 pos{-10.0f + 150.0f * float(i % 4), 600.0f - 175.0f * float(i / 4)};
        this->*a.field = kit::icon_button(root, a.name, a.icon, {108, 150}, pos, a.label).button;
    }
    // Both red points hang on buttons the loop above creates; placed before it, these lines would
    // dereference null fields.
    mGrowthplan_redpoint = kit::red_point(mGrowplan_btn->game_object(), "mGrowthplan_redpoint", 36);
    turntable_rp = kit::red_point(turntable_btn->game_object(), "turntable_rp", 36);

    // The middle: the co-op daily gift, the trophy road and the seed chest with the co-op points toward it.
    kit::IconButton gift = kit::icon_button(root, "mPve_gift", "gift", {130, 160}, {-420, 200}, "协同每日");
    mPve_gift = gift.button;
    mMiddleIcon = widgets::button(root, "mMiddleIcon", "", {300, 300}, {0, 200});
    mMiddleSmallIconBg = widgets::image(mMiddleIcon->game_object(), "mMiddleSmallIconBg", {280, 280});
    // The picture covers most of the button, so it is taken out of hit testing and leaves the taps
    // to the button.
    mMiddleSmallIconBg->set_raycast_target(false);
    mZhongzibaoxiang = kit::icon_button(root, "mZhongzibaoxiang", "chest", {150, 180}, {410, 230}, "种子宝箱").button;
    mPve_jifenBar = kit::progress_bar(root, "mPve_jifenSlider", {220, 40}, {410, 110});
    mZzBoxRedPoint = kit::red_point(mZhongzibaoxiang->game_object(), "mZzBoxRP", 40);
    mTaskRedPoint = kit::red_point(mTask->game_object(), "mTaskRP", 40);
    mAchievementRedPoint = kit::red_point(mAchevement->game_object(), "mAchievementRP", 40);

    // The modes: versus (with its icon as child 1) and co-op with the co-op tries left, the master
    // tournament under them.
    fightBtn = kit::labelled_button(root, "fightBtn", "对战", {420, 150}, {-230, -520}).button;
    // Pvp_Pve_btn_return and PVPshow_lookLG_btn find this image by child index 1, not by its name.
    // A child added to the button ahead of it would move it out of their reach.
    widgets::rect(fightBtn->game_object(), "icon", {100, 100}, {-150, 0})->add_component<engine::ui::Image>()->set_raycast_target(false);
    xietongBtn = kit::labelled_button(root, "xietongBtn", "协同", {420, 150}, {230, -520}, kit::Tone::Action, "coop").button;
    mPveCount = kit::counter(root, "mPveCountText", "coop", {200, 50}, {340, -630});
    dashiBtn = kit::labelled_button(root, "dashiBtn", "大师赛", {300, 96}, {-20, -668}, kit::Tone::Reward, "master").button;

    // The chat ticker: the latest world-chat line; a tap opens the chat.
    engine::ui::Image* ticker = picture_image(root, "mConversationBtn", kit::pictures::kRow, {960, 58}, {0, -762});
    mConversationBtn = ticker->game_object()->add_component<engine::ui::Button>();
    mConversationBtn->set_target_graphic(ticker);
    picture_image(ticker->game_object(), "icon", kit::icon_path("chat"), {48, 48}, {-445, 0})->set_raycast_target(false);
    mDownTips = kit::label(ticker->game_object(), "mDownTipsText", kTickerEmpty, {860, 50}, {30, 0}, kit::kSmallSize);
    mDownTips->set_color(kit::palette::kInk);
    mDownTips->set_alignment(engine::ui::Alignment::MiddleLeft);

    // setAlerttip reads the tips by child index: the icon is 1 and the count is 3. The one-pixel
    // c0 and c2 exist to hold places 0 and 2, so removing either breaks the lookup. Both tips
    // start hidden.
    for (engine::GameObject** tip : {&mAlertTip1, &mAlertTip2}) {
        *tip = widgets::rect(root, tip == &mAlertTip1 ? "mAlertTip1" : "mAlertTip2", {260, 90}, {0, 20});
        widgets::rect(*tip, "c0", {1, 1});
        widgets::image(*tip, "icon", {60, 60}, {-90, 0});
        widgets::rect(*tip, "c2", {1, 1});
        widgets::text(*tip, "count", "", {120, 60}, {60, 0});
        (*tip)->set_active(false);
    }
    // The five cards sit 184 apart and centred: x runs -368, -184, 0, 184, 368. Another team size
    // would need a new starting x to stay centred.
    for (size_t i = 0; i < Protocal::enter_war_max_num; ++i) {
        UIHeroSlot* card = UIHeroSlot::Make(root, "slot" + std::to_string(i), {170, 220},
                                            {-368.0f + 184.0f * float(i), -120}, UIHeroSlot::kStays, 0);
        slots.push_back(card->game_object());
    }
    auto& resources = world().service<engine::Resources>();
    // One sprite more than there are levels with their own background: indices 0 to 20 serve
    // levels 1 to 21, and index 21 is shared by the levels above.
    mMiddelIconBg = stand_in_sprites(resources, "ui/middlebg/", kMiddleBgLevels + 1);
    mLevelIcons = stand_in_sprites(resources, "ui/lvlicon/", 21);
    for (auto [sprite, path] : {std::pair{&mLG_pvp_icon, "ui/lobby/pvp_lg"}, std::pair{&mReturn_pvp_icon, "ui/lobby/pvp"},
                                std::pair{&mCoin, "ui/rewards/coin"}, std::pair{&mKey, "ui/rewards/key"},
                                std::pair{&mCards, "ui/rewards/cards"}}) {
        *sprite = resources.load<engine::Sprite>(path);
        // With a placeholder in each of these five, a null from RewardIcon can only mean an
        // unknown reward type, not a picture that failed to load.
        if (!*sprite) *sprite = std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {64, 64}, {}});
    }
    // Has to follow both the creation of the button's icon child and the loading of
    // mReturn_pvp_icon, since it puts the one into the other.
    Pvp_Pve_btn_return();  // the versus icon until a replay's result shows the other one
    BuildCountdownTexts();
    // The three handlers capture nothing and read inst when an answer arrives, so an answer that
    // finds no lobby is dropped instead of reaching a stale pointer.
    NetSession::On<Protocal::tbox_unlock_res>([](NetSession*, const Protocal::tbox_unlock_res& res) {
        if (UIfightmainpage* lobby = inst) lobby->OnTboxUnlock(res);
    });
    NetSession::On<Protocal::tbox_open_new_req::res>([](NetSession*, const Protocal::tbox_open_new_req::res& res) {
        if (UIfightmainpage* lobby = inst) lobby->OnTboxOpen(res);
    });
    NetSession::On<Protocal::ad_dec_pve_res>([](NetSession*, const Protocal::ad_dec_pve_res& res) {
        if (UIfightmainpage* lobby = inst) lobby->OnAdPveTry(res);
    });
}

void UIfightmainpage::start() {
    // A null button is skipped, so one missing widget does not stop the rest from being wired.
    auto wire = [](engine::ui::Button* b, std::function<void()> action) {
        if (b) b->on_click().add_listener(std::move(action));
    };
    auto click = [] { AudioMgr::Click(); };
    // The page pointer is taken when start runs, unlike the listeners below that read inst at the
    // tap. Pages passed here must therefore exist before the lobby starts. The handle is resolved
    // at the tap, so a page destroyed since then is not reached through a dangling pointer.
    auto shows = [click](engine::Component* page) {
        return [click, handle = engine::Handle<engine::Component>(page)] {
            page::show(handle.get());
            click();
        };
    };
    wire(fightBtn, [click] {
        show_dialog(0);
        click();
    });
    wire(xietongBtn, [click] {
        show_dialog(1);
        click();
    });
    wire(dashiBtn, [click] {
        page::show(UIdashiMain::inst);
        click();
    });
    wire(mPve_gift, [click] {
        click();
        page::show(PveSecondPage::inst);
    });
    wire(mConversationBtn, [click] {
        click();
        page::show(ConversationPage::inst);
    });
    wire(mTask, [click] {
        click();
        tasklist_req req;
        // The request carries the version of the list TaskPage holds, or 0 when there is no task
        // page. The tasks and achievements listeners each hide the other's page, so the two don't
        // stack.
        req.version = TaskPage::inst ? TaskPage::inst->version : 0;
        Servers::SendMsg(req);
        page::show(TaskPage::inst);
        page::hide(AchievementPage::inst);
    });
    wire(mAchevement, [click] {
        click();
        Servers::SendMsg<get_achievement_datas>();
        page::show(AchievementPage::inst);
        page::hide(TaskPage::inst);
    });
    wire(mZhongzibaoxiang, [] {
        if (baoxiangpage::inst) baoxiangpage::inst->InitPage(5, 0, 5, false);
    });
    wire(mMiddleIcon, [] {
        DengjiBaoxiang* road = DengjiBaoxiang::inst;
        // Leaving before the hides matters: if the road is not ready, hiding the tab bar and the
        // lobby would leave the player with neither.
        if (!road || !road->isOk) return;
        page::show(road);
        page::hide(UIselectbtns::inst);
        page::hide(UIfightmainpage::inst);
    });
    wire(mNewLeichong_btn, shows(New_CumelativePay::inst));
    wire(mNewLeigou_btn, shows(New_buy_active::inst));
    wire(leijiPay_btn, shows(CumelativePay::inst));
    wire(btn_buy_active, shows(buy_active::inst));
    wire(mFirstPayPage_btn, shows(FirstPayPage::inst));
    wire(mGrowplan_btn, shows(GrowthplanPage::inst));
    wire(turntable_btn, shows(flower_page::inst));
    wire(ad_btn, shows(AdTask::inst));
    // The trophy road opens over the lobby and the tab bar; its panel's close brings them back (app/).
    // The badges SmallRedPoint sets sit on the buttons they belong to.
    if (SmallRedPoint* points = SmallRedPoint::inst) {
        // Takes the badge by reference, so SmallRedPoint itself ends up pointing at the lobby's
        // red point. The old badge's active state is copied before it is destroyed, which keeps a
        // mark that was set before start ran. A null old badge is simply replaced, and a missing
        // red point leaves the old one in use.
        auto adopt = [](engine::GameObject*& badge, const kit::RedPoint& point) {
            if (!point.root) return;
            if (badge && badge != point.root) {
                point.root->set_active(badge->active_self());
                badge->world().destroy(badge);
            }
            badge = point.root;
        };
        adopt(points->mTaskRP, mTaskRedPoint);
        adopt(points->mZzBoxRP, mZzBoxRedPoint);
        adopt(points->mAchievementRP, mAchievementRedPoint);
    }
    // The ticker runs for the life of the page.
    invoke_repeating("RefreshDownTips", 0, kTickerSeconds, [this] { RefreshDownTips(); });
}

// Restarts on each show what on_disable cancelled on the last hide.
void UIfightmainpage::on_enable() {
    page::hide(UIspecialMainpage::inst);
    StartCountdowns();
}

// Compares the fields with what the widgets show and writes only the differences. Setting a
// widget's text elsewhere has no lasting effect, because the next update puts the field's value
// back.
void UIfightmainpage::update() {
    if (mExpBar.root) {
        set_text(mExpBar.text, mExpValue);
        if (mExpBar.fraction() != std::clamp(mExpSlider, 0.0f, 1.0f)) mExpBar.set_fraction(mExpSlider);
    }
    // Until refreshPveCount has run the counter shows "-", so that unknown tries do not look like
    // none left.
    if (mPveCount.value) set_text(mPveCount.value, mPveCountText.empty() ? "-" : mPveCountText);
    if (mPve_jifenBar.root) {
        // The fallback reads "0/40", the same form OnJifenUpdate writes, so the bar looks complete
        // before the first points arrive.
        set_text(mPve_jifenBar.text, mPve_jifenText.empty() ? "0/" + std::to_string(kJifenFull) : mPve_jifenText);
        // Points may pass the full mark: 45 of 40 gives 1.125. Clamping before the compare makes
        // that equal to a full bar's 1.0, so a full bar is not set again on each update.
        if (mPve_jifenBar.fraction() != std::clamp(mPve_jifenSlider, 0.0f, 1.0f)) mPve_jifenBar.set_fraction(mPve_jifenSlider);
    }
    set_text(mDownTips, mDownTipsText.empty() ? LocalLanguage::L(kTickerEmpty) : mDownTipsText);
}

// Passes empty entries on as well, which is what clears a card whose place lost its hero.
void UIfightmainpage::ShowTeamCards() {
    for (size_t i = 0; i < slots.size() && i < mTeamShown.size(); ++i)
        if (slots[i])
            if (auto* card = slots[i]->get_component<UIHeroSlot>()) card->SetData(mTeamShown[i]);
}

// Cancels the repeating calls by name, so a countdown started under a name that kCountdowns lacks
// would go on running while the page is hidden. The ticker's RefreshDownTips is not in that list
// and keeps running.
void UIfightmainpage::on_disable() {
    FlyCoinKey::CleanAll();
    for (const char* name : kCountdowns) cancel_invoke(name);
}

// Derives the level from the total and measures that same total against the next level's need, not
// the part gained since the level began. With CurExp 150 and a need of 200 the line reads "150 /
// 200" and the bar stands at 0.75.
void UIfightmainpage::OnExpUpdate(int CurExp) {
    const AccountLvl::Record* record = AccountLvl::GetRecordByExp(CurExp);
    mCurrentLvl = record->lvl;
    const int need = AccountLvl::GetNeedExpByLvl(record->lvl + 1);
    // Level 1 uses index 0. A level below 1 or beyond the loaded icons leaves the former icon in
    // place instead of reading outside the vector.
    if (record->lvl >= 1 && static_cast<size_t>(record->lvl) <= mLevelIcons.size() && mDuanweiImage)
        mDuanweiImage->set_sprite(mLevelIcons[static_cast<size_t>(record->lvl - 1)]);
    // RefreshMiddleBgIcon and the settlement page's ad offer read this stored total, so it has to
    // be written before either of them runs.
    Playerdata::Exp = CurExp;
    mExpValue = std::to_string(CurExp) + " / " + std::to_string(need);
    // A need of 0 would divide by zero; the bar is shown empty instead.
    mExpSlider = need != 0 ? static_cast<float>(CurExp) / static_cast<float>(need) : 0.0f;
    Playerdata::RefreshExp_max(CurExp);
}

// curcount is the number of tries used: 2 of 5 becomes "3/5".
void UIfightmainpage::refreshPveCount(int curcount, int maxcount) {
    mPveCountText = std::to_string(maxcount - curcount) + "/" + std::to_string(maxcount);
}

void UIfightmainpage::InitTbox(const Protocal::login::res& answer) {
    // Too many chests are not fatal: with six chests for four slots this logs once and the loop
    // ends after the fourth.
    if (answer.tboxs.size() > mTboxs.size())
        Log::error("login answer: ", answer.tboxs.size(), " chests for ", mTboxs.size(), " slots; the others are left out");
    for (size_t i = 0; i < answer.tboxs.size() && i < mTboxs.size(); ++i) {
        const Protocal::tbox& box = answer.tboxs[i];
        // A static id of 0 means no chest for this place. The slot is left untouched, not cleared.
        if (box.sid == 0) continue;
        if (BaoxiangSlot* slot = Slot(i)) {
            // The id is unsigned on the wire and int in the table. Capping it at 2147483647 keeps
            // a larger value from turning negative in the cast.
            const int sid = int(std::min<uint32_t>(box.sid, INT32_MAX));
            slot->Init(TboxSD::inst ? TboxSD::inst->find(sid) : nullptr, box.opentime, sid);
        }
    }
}

// With isAdd the value is a gain, otherwise it is the new total. 38 points plus 5 give 43, the
// text "43/40", a fraction of 1.075 and a lit red point. The total is not capped here; update does
// the clamping for the bar.
void UIfightmainpage::OnJifenUpdate(int currentJifen, bool isAdd) {
    mCurrentpve_jifen = isAdd ? mCurrentpve_jifen + currentJifen : currentJifen;
    mPve_jifenText = std::to_string(mCurrentpve_jifen) + "/" + std::to_string(kJifenFull);
    mPve_jifenSlider = static_cast<float>(mCurrentpve_jifen) / static_cast<float>(kJifenFull);
    mRedPoint2 = mCurrentpve_jifen >= kJifenFull;
    if (SmallRedPoint* points = SmallRedPoint::inst) points->SetRP(2, mRedPoint2, 1);
}

// With 22 sprites, level 1 gives 0, level 21 gives 20, and 22 or more gives 21. The min covers a
// shorter list. A count of 0 also returns 0, which is no valid index then, so a caller must check
// for an empty list first.
size_t UIfightmainpage::MiddleBgIndex(int level, size_t count) {
    if (count == 0) return 0;
    if (level < 1) return 0;
    if (level > kMiddleBgLevels) return count - 1;
    return std::min(static_cast<size_t>(level - 1), count - 1);
}

// Works from Playerdata::Exp, not mCurrentLvl, so call it after the new total has been stored.
void UIfightmainpage::RefreshMiddleBgIcon() {
    const int level = AccountLvl::GetRecordByExp(Playerdata::Exp)->lvl;
    if (mMiddleSmallIconBg && !mMiddelIconBg.empty())
        mMiddleSmallIconBg->set_sprite(mMiddelIconBg[MiddleBgIndex(level, mMiddelIconBg.size())]);
}

// localtime_r also yields the UTC offset in force at the end time itself, which can differ from
// today's where clocks change for summer. SeasonText takes that offset as an argument and so does
// not depend on the device's zone.
void UIfightmainpage::SetTimeInSeason(uint64_t sEndtime) {
    const std::time_t t = static_cast<std::time_t>(sEndtime);
    std::tm local{};
    localtime_r(&t, &local);
    mSeasonText = SeasonText(sEndtime, local.tm_gmtoff);
}

// The child count is checked first because the icon is found by position; a button without a
// second child is left as it is.
void UIfightmainpage::Pvp_Pve_btn_return() {
    engine::GameObject* b = fightBtn ? fightBtn->game_object() : nullptr;
    if (b && b->child_count() > 1)
        if (auto* image = b->child(1)->get_component<engine::ui::Image>()) image->set_sprite(mReturn_pvp_icon);
}

void UIfightmainpage::PVPshow_lookLG_btn() {
    engine::GameObject* b = fightBtn ? fightBtn->game_object() : nullptr;
    if (b && b->child_count() > 1)
        if (auto* image = b->child(1)->get_component<engine::ui::Image>()) image->set_sprite(mLG_pvp_icon);
}

// Null for any other type tells setAlerttip to keep the icon the tip already has.
UIfightmainpage::SpriteRef UIfightmainpage::RewardIcon(int type) const {
    switch (type) {
        case 0: return mCoin;
        case 1: return mKey;
        case 5: return mCards;
        default: return nullptr;
    }
}

// Rewards ready to open take precedence: tip 1 shows the first one's icon and how many there are.
// Otherwise tip 2 briefly shows the reward at ReIndex. If neither case holds, both tips stay as
// they were. Does nothing without a DengjiBaoxiang instance.
void UIfightmainpage::setAlerttip() {
    DengjiBaoxiang* road = DengjiBaoxiang::inst;
    if (!road || !mAlertTip1 || !mAlertTip2) return;
    auto set_icon = [this](engine::GameObject* tip, int type) {
        if (tip->child_count() < 2) return;
        if (SpriteRef icon = RewardIcon(type))
            if (auto* image = tip->child(1)->get_component<engine::ui::Image>()) image->set_sprite(icon);
    };
    if (!road->mCanOpenRewards.empty()) {
        mAlertTip2->set_active(false);
        mAlertTip1->set_active(true);
        set_icon(mAlertTip1, road->mCanOpenRewards.front().type);
        if (mAlertTip1->child_count() > 3)
            if (auto* text = mAlertTip1->child(3)->get_component<engine::ui::Text>())
                text->set_text(std::to_string(road->mCanOpenRewards.size()));
        // The callback fires 300 seconds later, when the tip may be gone, so it holds a handle and
        // checks it instead of keeping the raw pointer.
        engine::Handle<engine::GameObject> tip(mAlertTip1);
        TimeCallback::TimeCB(mAlertTip1, kTip1Seconds, [tip] {
            if (engine::GameObject* t = tip.get()) t->set_active(false);
        });
        return;
    }
    // A negative ReIndex, or one at or past the end of mAllRewards, names no reward. The sign is
    // tested before the cast to an unsigned index.
    if (road->ReIndex >= 0 && static_cast<size_t>(road->ReIndex) < road->mAllRewards.size()) {
        mAlertTip1->set_active(false);
        mAlertTip2->set_active(true);
        set_icon(mAlertTip2, road->mAllRewards[static_cast<size_t>(road->ReIndex)].type);
        engine::Handle<engine::GameObject> tip(mAlertTip2);
        TimeCallback::TimeCB(mAlertTip2, kTip2Seconds, [tip] {
            if (engine::GameObject* t = tip.get()) t->set_active(false);
        });
    }
}

// Writes to the cards only and leaves mTeamShown alone, so a later ShowTeamCards replaces what was
// set here. Cards beyond the end of a shorter list keep their content.
void UIfightmainpage::OnCurrentTeamHeros(const std::vector<Protocal::hero_pd>& tHerodatas) {
    for (size_t i = 0; i < slots.size() && i < tHerodatas.size(); ++i)
        if (slots[i])
            if (auto* card = slots[i]->get_component<UIHeroSlot>()) card->SetData(std::optional<Protocal::hero_pd>(tHerodatas[i]));
}
