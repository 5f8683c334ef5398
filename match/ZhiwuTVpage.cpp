/*
 * Draws a paged list of recorded battles and starts the replay of a chosen one. Open and the
 * arrows set mPageIndex and call Ask; the answer comes back through the handler registered in
 * awake, which looks the page up through inst and passes the answer to SetPage. SetPage destroys
 * the old rows and builds one ZhiwuTVgroup per battle, so a row lasts no longer than the next good
 * answer. A row copies the two replay keys it needs; its play button hides the page and hands them
 * to BattleReview, whose result may arrive after the row is gone.
 */
#include "match/ZhiwuTVpage.h"

#include <algorithm>
#include <climits>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/app/Util.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/input.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "match/BattleReview.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;
using engine::Log;
using L = LocalLanguage;

// ---- the page ----

int ZhiwuTVpage::IndexOfLevel(int level) { return std::clamp(level - 1, 0, kTopIndex); }

std::string ZhiwuTVpage::ArenaLabel(int index) {
    // Indices 19 and 20 share a label: both clamp to 19 and read 20, while index 0 reads 1. The
    // text is the untranslated source; SetPage has it localised.
    return std::to_string(std::clamp(index, 0, kTopIndex - 1) + 1) + "阶竞技场";
}

uint64_t ZhiwuTVpage::AgeMinutes(uint64_t now, uint64_t fight_time) {
    // The comparison comes first because the subtraction is unsigned: a battle stamped 5 seconds
    // ahead of now would wrap to a huge age. Seconds round down, so 119 gives 1.
    return now > fight_time ? (now - fight_time) / 60 : 0;
}

std::string ZhiwuTVpage::AgeText(uint64_t minutes) {
    // Hours round down and are not turned into days: 59 stays in minutes, 119 reads 1 hour and
    // 3000 reads 50 hours.
    if (minutes < 60) return std::to_string(minutes) + L::L("分钟前");
    return std::to_string(minutes / 60) + L::L("小时前");
}

void ZhiwuTVpage::awake() {
    engine::SingleInstance<ZhiwuTVpage>::awake();
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 50);
    kit::make_popup(root, 50);
    kit::Panel panel = kit::panel(root, "panel", "植物TV", {1020, 1680}, {0, 20}, {.close_hides = false});
    btn_Close = panel.close;
    GameObject* body = panel.content;

    // The level strip: left arrow, the arena label, right arrow.
    btn_Left = kit::icon_button(body, "btn_Left", "back", {110, 110}, {-400, 660}).button->game_object();
    btn_Left->get_component<engine::ui::Button>()->set_enabled(false);  // its TouchDownEL takes the taps
    mDownPageNum = kit::label(body, "mDownPageNum", ArenaLabel(0), {600, 90}, {0, 660}, kit::kTitleSize);
    mDownPageNum->set_color(kit::palette::kSoil);
    btn_Right = kit::icon_button(body, "btn_Right", "forward", {110, 110}, {400, 660}).button;

    // The rows scroll inside the list area.
    viewport_ = widgets::rect(body, "list", {960, 1300}, {0, -60});
    viewport_->add_component<engine::ui::Image>()->set_color({0, 0, 0, 0.04f});
    viewport_->add_component<engine::ui::RectMask>();
    mContent = widgets::rect(viewport_, "mContent", {960, 1300});
    mEmpty = kit::label(viewport_, "mEmpty", "暂无对战录像", {800, 80}, {0, 200}, kit::kBodySize);
    mEmpty->set_color(kit::palette::kSoil);
    auto* scroll = viewport_->add_component<engine::ui::ScrollRect>();
    scroll->set_content(mContent->get_component<engine::ui::RectTransform>());
    scroll->set_horizontal(false);
    scroll->set_vertical(true);

    // The handler captures nothing and reads inst when an answer arrives, so it holds no pointer
    // to this page; an answer that finds inst null is dropped.
    NetSession::On<on_plant_tv_req::res>([](NetSession*, const on_plant_tv_req::res& res) {
        if (ZhiwuTVpage* page = inst) page->SetPage(res);
    });
}

void ZhiwuTVpage::start() {
    btn_Close->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    TouchDownEL::get(btn_Left)->onClick = [this] { OnLeft(); };
    btn_Right->on_click().add_listener([this] { OnRight(); });
}

void ZhiwuTVpage::update() {
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}

// mSecPage is one shared flag; AchievementPage sets and clears it in the same way.
void ZhiwuTVpage::on_enable() { GameMain::mSecPage = true; }
void ZhiwuTVpage::on_disable() { GameMain::mSecPage = false; }

void ZhiwuTVpage::Ask() const {
    on_plant_tv_req req;
    // The clamp comes before the cast, so a negative index cannot turn into a huge unsigned page
    // number.
    req.pageidx = uint32_t(std::clamp(mPageIndex, 0, kTopIndex));
    req.version = 0;
    Servers::SendMsg(req);
}

void ZhiwuTVpage::Open(int level) {
    page::show(this);
    // Ask reads mPageIndex, so the index has to be set first. Rows from an earlier answer stay
    // until SetPage replaces them.
    mPageIndex = IndexOfLevel(level);
    Ask();
}

void ZhiwuTVpage::OnLeft() {
    AudioMgr::Click();
    // At the end of the range the tap still clicks but sends no request; OnRight does the same at
    // kTopIndex.
    if (mPageIndex <= 0) return;
    --mPageIndex;
    Ask();
}

void ZhiwuTVpage::OnRight() {
    AudioMgr::Click();
    if (mPageIndex >= kTopIndex) return;
    ++mPageIndex;
    Ask();
}

void ZhiwuTVpage::SetPage(const on_plant_tv_req::res& res) {
    if (res.error != 0) {
        Log::info("ZhiwuTVpage: answer error ", res.error, "; the page stays");
        return;
    }
    // Rows already destroyed are skipped. The list is cleared straight after, since its pointers
    // must not be used once the objects go.
    for (ZhiwuTVgroup* row : AllGroup)
        if (row && row->alive()) world().destroy(row->game_object());
    AllGroup.clear();
    if (mPageIndex + 1 >= kTopIndex + 1) mPageIndex = kTopIndex;
    mPageIndex = std::max(mPageIndex, 0);
    if (auto* words = mDownPageNum->game_object()->get_component<ModifyLanguage>()) words->SetLG(ArenaLabel(mPageIndex));
    else mDownPageNum->set_text(L::L(ArenaLabel(mPageIndex)));
    mVersion = res.mpage.version;
    ++answers;

    const auto& teams = res.mpage.teams;
    mEmpty->game_object()->set_active(teams.empty());
    // The content is at least as tall as the 1300 viewport. Its position is relative to the
    // centre, so growth has to be offset for the list to open at its top: 5 battles give a height
    // of 2400 and y = -550, which puts the top edge at 650, level with the viewport's.
    const float height = std::max(1300.0f, kRowHeight * float(teams.size()));
    if (auto* rt = mContent->get_component<engine::ui::RectTransform>()) {
        rt->set_size_delta({960, height});
        rt->set_anchored_position({0, (1300.0f - height) / 2});
    }
    // Read once, so that all rows of one answer are aged against the same moment.
    const uint64_t now = Util::GetUTCTimeStamp();
    for (size_t k = 0; k < teams.size(); ++k) {
        // Row centres are measured from the middle of the content: with 5 battles row 0 sits at
        // 1200 - 240 = 960 and row 1 at 480. The 14 taken off the height is the gap between
        // neighbours.
        GameObject* row = widgets::rect(mContent, "TVgroup" + std::to_string(k), {950, kRowHeight - 14},
                                        {0, height / 2 - kRowHeight * (float(k) + 0.5f)});
        auto* group = row->add_component<ZhiwuTVgroup>();
        // What goes into SetGroup's fight_time is the age in minutes, not a timestamp. SetGroup
        // writes to widgets that the row's awake creates, so awake must have run by this point.
        group->SetGroup(ZhiwuTVgroup::NewsOf(teams[k].p1), ZhiwuTVgroup::NewsOf(teams[k].p2),
                        AgeMinutes(now, teams[k].fight_time), res, int(k));
        AllGroup.push_back(group);
    }
    Log::info("ZhiwuTVpage: ", ArenaLabel(mPageIndex), ", ", teams.size(), " battles");
}

// ---- a row ----

ZhiwuTVgroup::News ZhiwuTVgroup::NewsOf(const on_plant_tv_req::player& p) {
    News n;
    n.name = p.nick;
    // The wire value is unsigned; capping it at INT_MAX keeps the cast from giving a negative
    // count.
    n.exp = int(std::min<uint32_t>(p.exp, INT_MAX));
    for (size_t i = 0; i < n.heros.size(); ++i) n.heros[i] = {p.heros[i].sid, p.heros[i].lvl, 0};
    return n;
}

void ZhiwuTVgroup::awake() {
    GameObject* root = game_object();
    engine::ui::Image* bg = root->add_component<engine::ui::Image>();
    bg->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::pictures::kRow));
    // One line per player: rank icon and name, trophies below, then the five cards; the age and the
    // play button at the bottom.
    auto side = [&](bool first, engine::ui::Text*& name, engine::ui::Text*& exp, engine::ui::Image*& icon,
                    std::array<UIHeroSlot*, 5>& cards) {
        // The widget pointers come in by reference, so one layout fills both the m and the e
        // members. The second player's line sits 205 lower.
        const float y = first ? 130 : -75;
        const std::string p = first ? "m" : "e";
        icon = widgets::image(root, p + "Iconduanwei", {60, 60}, {-430, y + 40});
        icon->set_preserve_aspect(true);
        name = kit::label(root, p + "Name_text", "", {190, 50}, {-300, y + 40}, kit::kSmallSize, false);
        name->set_color(kit::palette::kInk);
        exp = kit::counter(root, p + "Exp", "trophy", {200, 46}, {-350, y - 30}).value;
        // Card centres run from -150 to 410 in steps of 140, which leaves 12 between cards 128
        // wide.
        for (size_t i = 0; i < cards.size(); ++i) {
            cards[i] = UIHeroSlot::Make(root, p + "Slots" + std::to_string(i), {128, 170},
                                        {-150 + 140.0f * float(i), y}, UIHeroSlot::kStays, 0);
            if (engine::GameObject* bar = cards[i]->mCards.get()) bar->set_active(false);  // no card counts here
        }
    };
    side(true, mName_text, mExp_text, mIconduanwei, mSlots);
    side(false, eName_text, eExp_text, eIconduanwei, eSlots);
    engine::ui::Image* clock = widgets::image(root, "timer", {44, 44}, {-430, -188});
    clock->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("timer")));
    mTime_text = kit::label(root, "mTime_text", "", {360, 50}, {-230, -188}, kit::kSmallSize, false);
    mTime_text->set_color(kit::palette::kSoil);
    btn_Playmovie = kit::labelled_button(root, "btn_Playmovie", "观看", {240, 80}, {330, -188}, kit::Tone::Action, "play").button;
    btn_Playmovie->on_click().add_listener([this] { PlayMovie(); });
}

void ZhiwuTVgroup::SetGroup(const News& firstNews, const News& secondNews, uint64_t fight_time,
                            const on_plant_tv_req::res& res, int resIndex) {
    const GameMain* game = GameMain::inst;
    auto fill = [game](const News& n, engine::ui::Text* name, engine::ui::Text* exp, engine::ui::Image* icon,
                       std::array<UIHeroSlot*, 5>& cards) {
        name->set_text(n.name);
        exp->set_text(kit::counter_text(n.exp));
        // With no GameMain, or no icon for this count, the image object is switched off instead of
        // showing an empty picture.
        const auto sprite = game ? game->GetLvlIconByExp(n.exp) : nullptr;
        icon->set_sprite(sprite);
        icon->game_object()->set_active(sprite != nullptr);
        for (size_t i = 0; i < cards.size(); ++i) {
            const auto& h = n.heros[i];
            // The upper bound is tested before the cast, so find never gets a negative id. A sid
            // of 0 or one the hero table lacks gives the slot no data.
            const bool known = HeroSD::inst && h.sid > 0 && h.sid <= uint32_t(INT_MAX) && HeroSD::inst->find(int(h.sid));
            cards[i]->SetData(known ? std::optional<Protocal::hero_pd>(h) : std::nullopt);
        }
    };
    fill(firstNews, mName_text, mExp_text, mIconduanwei, mSlots);
    fill(secondNews, eName_text, eExp_text, eIconduanwei, eSlots);
    mTime_text->set_text(ZhiwuTVpage::AgeText(fight_time));
    // The keys are copied because a tap comes long after res has gone. An index outside the answer
    // leaves the previous keys in place.
    if (resIndex >= 0 && size_t(resIndex) < res.mpage.teams.size()) {
        video_pid = res.mpage.teams[size_t(resIndex)].video_pid;
        video_fight_times = res.mpage.teams[size_t(resIndex)].video_fight_times;
    }
}

void ZhiwuTVgroup::PlayMovie() {
    AudioMgr::Click();
    // Create comes before inst is read below; a null inst after it counts as a failed download.
    BattleReview::Create();
    TipsAlert::TipsText(L::L("视频加载中") + "...", true);
    page::hide(ZhiwuTVpage::inst);
    Log::info("ZhiwuTVgroup: replay ", video_pid, "_", video_fight_times);
    BattleReview* review = BattleReview::inst;
    if (!review) {
        OnPlayResult(1);
        return;
    }
    // The row goes with the page's next answer; the result goes to whichever object is still there.
    engine::Handle<ZhiwuTVgroup> self(this);
    // A new answer can destroy this row while the download runs, so the callback holds a handle
    // instead of this. If the row is gone, a failure just closes the busy text, as no row is left
    // to time the failure message.
    review->PlayRemote(video_pid, video_fight_times, [self](uint32_t status) {
        if (ZhiwuTVgroup* row = self.get()) row->OnPlayResult(status);
        else if (status != 0) TipsAlert::Close();
    });
}

void ZhiwuTVgroup::OnPlayResult(uint32_t status) {
    // Success leaves the busy text alone; this class closes it only on the failure paths.
    if (status == 0) return;
    Log::info("ZhiwuTVgroup: replay failed (", status, ")");
    TipsAlert::TipsText(L::L("视频加载失败") + "," + L::L("请重试") + "...", true);
    invoke("CloseTip", kFailTextSeconds, [this] { CloseTip(); });
}

void ZhiwuTVgroup::CloseTip() { TipsAlert::Close(); }
