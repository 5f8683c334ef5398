/*
 * Shows the co-op ranking as one row for each pair of partners. OnAnswer handles the server's
 * list: unless it is marked unchanged, it destroys the old rows, builds new ones with Make and
 * SetData, and lays them out. A row remembers which battle it stands for, and its button passes
 * that to the pages seam to play the replay and closes the list. The page keeps GameMain::mSecPage
 * true while it is enabled, and the back key hides it.
 */
#include "social/RankListPve.h"

#include "core/app/GameMain.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Menupage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

// Writes into the parts that Make created without checking them, so it is for rows from Make only.
// The first partner goes to the upper block, the second to the lower one.
void PveRankListGroup::SetData(int rank, const std::string& name1, const std::string& name2, int points,
                               const std::array<rank_hero, 5>& heros1, const std::array<rank_hero, 5>& heros2,
                               int trophies1, int trophies2, int rounds, uint32_t fight_times, uint64_t owner) {
    rank_rows::show_rank(badge, rank);
    rank_rows::show_player({mIconduanwei, mName[0], mExp[0]}, name1, trophies1);
    rank_rows::show_player({eIconduanwei, mName[1], mExp[1]}, name2, trophies2);
    mRounds->set_text(LocalLanguage::L("回合") + " " + std::to_string(rounds));
    mJifenText->set_text("+" + std::to_string(points));
    for (size_t i = 0; i < 5; ++i) {
        rank_rows::show_hero(mHeros[i], heros1[i]);
        rank_rows::show_hero(eHeros[i], heros2[i]);
    }
    // These two values are all that OnReview needs to ask for the replay of this battle.
    video_fight_times = fight_times;
    video_pid = owner;
}

void PveRankListGroup::OnReview() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
    RankListPve::Pages* p = RankListPve::pages.get();
    // With no pages registered nothing can play the replay, so the list stays open and no loading
    // tip appears.
    if (!p) return;
    // The row may be gone when the download fails (a new answer rebuilt the list): the callback keeps nothing of it.
    p->play_remote(video_pid, video_fight_times, [](uint32_t stat) {
        // 0 needs no message; any other value puts up the failure tip.
        if (stat == 0) return;
        TipsAlert::TipsText(LocalLanguage::L("视频加载失败,找不到适合文件") + "...", true);
        // The timer is set on the TipsAlert object and not on the row, so it still closes the tip
        // when the row has been destroyed in the meantime.
        if (TipsAlert* tips = TipsAlert::inst) tips->invoke("CloseTip", kFailTipSeconds, [] { TipsAlert::Close(); });
    });
    page::hide(RankListPve::inst);
    TipsAlert::TipsText(LocalLanguage::L("视频加载中") + "...", true);
}

void PveRankListGroup::CloseTip() { TipsAlert::Close(); }

// Builds an empty row under parent and returns its component, which belongs to the row's object;
// index only makes the object's name. SetData fills it afterwards.
PveRankListGroup* PveRankListGroup::Make(engine::GameObject* parent, size_t index) {
    engine::ui::Image* frame =
        widgets::image(parent, "mGroup" + std::to_string(index), {rank_rows::kRowWidth, RankListPve::kRowHeight - 16});
    engine::GameObject* row = frame->game_object();
    auto* g = row->add_component<PveRankListGroup>();
    // The two partners one above the other, the badge between them; the battle's rounds, points and
    // replay along the bottom.
    g->badge = rank_rows::make_badge(row, {-430, 36});
    // Both partners get the same blocks at different heights: side 0 fills the m fields at 120,
    // side 1 the e fields at -44. The name "2" tells the second block's objects from the first's.
    for (size_t side = 0; side < 2; ++side) {
        const float y = side == 0 ? 120 : -44;
        const rank_rows::PlayerBlock player = rank_rows::make_player(row, side == 0 ? "" : "2", y);
        (side == 0 ? g->mIconduanwei : g->eIconduanwei) = player.icon;
        g->mName[side] = player.name;
        g->mExp[side] = player.trophies;
        (side == 0 ? g->mHeros : g->eHeros) = rank_rows::make_cards(row, side == 0 ? "mHero" : "eHero", y);
    }
    constexpr float kBottom = -170;
    g->mRounds = kit::label(row, "mRounds", "", {220, 56}, {-330, kBottom}, kit::kBodySize, false);
    g->mRounds->set_alignment(engine::ui::Alignment::MiddleLeft);
    g->mRounds->set_color(kit::palette::kInk);
    g->mJifenText = kit::counter(row, "mJifen", "coop", {200, 56}, {-60, kBottom}).value;
    kit::LabelButton review =
        kit::labelled_button(row, "mReviewbtn", "观看", {240, 80}, {330, kBottom}, kit::Tone::Action, "play");
    g->mReviewbtn = review.button;
    // The listener may hold g because the button is a child of the row that g sits on.
    g->mReviewbtn->on_click().add_listener([g] { g->OnReview(); });
    return g;
}

void RankListPve::awake() {
    engine::SingleInstance<RankListPve>::awake();
    rank_rows::ListPage page = rank_rows::make_page(game_object(), "协同排行");
    mContent = page.content;
    mClosebtn = page.close;
    mEmpty = page.empty;
    mClosebtn->on_click().add_listener([this] {
        if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
        page::hide(this);
    });
    // Goes through inst when the answer comes, so an answer without a page is ignored.
    NetSession::On<pve_rank_req::res>([](NetSession*, const pve_rank_req::res& res) {
        if (inst) inst->OnAnswer(res);
    });
}

void RankListPve::OnAnswer(const pve_rank_req::res& res) {
    // The rows already shown still hold, so neither they nor the stored version are touched.
    if (res.stat == pve_rank_req::res::unchanged) return;
    for (PveRankListGroup* g : mGroups)
        if (g && g->alive()) {
            // Hidden before it is destroyed, so the old row is out of sight even if its removal
            // comes later.
            g->game_object()->set_active(false);
            world().destroy(g->game_object());
        }
    // The pointers must go together with the rows, or the next answer would go through objects
    // that are gone.
    mGroups.clear();
    // Stored together with the rebuild, so the version always belongs to the last list that was
    // taken in.
    if (Menupage* menu = Menupage::inst) menu->mVersionPVE = res.version;
    // The last pair received is the first rank.
    int rank = 1;
    // Walks the list backwards while rank counts up: of three teams, teams[2] gets rank 1 and
    // teams[0] rank 3.
    for (auto it = res.teams.rbegin(); it != res.teams.rend(); ++it, ++rank) {
        PveRankListGroup* g = PveRankListGroup::Make(mContent, size_t(rank));
        const auto& t = *it;
        // The partners' exp values are what the rows show as trophies.
        g->SetData(rank, t.p1.nick, t.p2.nick, int(t.pve_points_add), t.p1.heros, t.p2.heros, int(t.p1.exp), int(t.p2.exp),
                   int(t.rounds), t.video_fight_times, t.video_pid);
        mGroups.push_back(g);
    }
    // Runs once all the rows exist, and also after an empty answer, as mEmpty is handed over too.
    rank_rows::lay_out(mContent, mEmpty, kRowHeight);
    engine::Log::info("RankListPve: ", mGroups.size(), " rows, version ", res.version);
}

void RankListPve::on_enable() { GameMain::mSecPage = true; }

void RankListPve::on_disable() {
    // Back to the top on closing, so the next opening starts at the first rank.
    rank_rows::to_top(mContent);
    GameMain::mSecPage = false;
}

void RankListPve::update() {
    // The back key is polled each frame while the page is enabled and closes it without the
    // button's click sound.
    if (world().service<engine::ui::Input>().back_pressed()) page::hide(this);
}
