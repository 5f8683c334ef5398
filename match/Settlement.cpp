/*
 * Holds the building blocks that settlement pages are put together from, and the way back to the
 * lobby. player_block creates the widgets of one player and returns plain pointers to them; the
 * page then fills the texts itself and calls ShowTeam and ShowOutcome for the cards and marks.
 * Since a block can outlast its widgets, those helpers check that an object is alive before
 * touching it.
 */
#include "match/Settlement.h"

#include "battle/UIatking.h"
#include "core/app/GameMain.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/single_instance.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/BgItemMove.h"
#include "ui/common/UIselectbtns.h"

namespace settlement {

// The scene load is asynchronous, so the steps after it do not wait for the scene. The world,
// GameMain and AudioMgr are each skipped when absent.
void ReturnToLobby() {
    if (engine::World* w = engine::World::current()) w->service<engine::Scenes>().load_scene_async(kEmptyScene);
    if (GameMain* game = GameMain::inst) game->PlayGameFromTo();
    page::show(UIselectbtns::inst);
    page::hide(UIatking::inst);
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayCommonBGMusic();
    page::show(BgItemMove::inst);
    engine::Log::info("settlement: back to the lobby");
}

std::string WinRate(uint32_t wins, uint32_t battles) {
    // Keeps the division below from dividing by zero.
    if (battles == 0) return "0%";
    const float rate = static_cast<float>(wins) * 100.0f / static_cast<float>(battles);
    // The cast drops the fraction: 2 wins in 3 battles give 66.67 and so "66%".
    return std::to_string(static_cast<int64_t>(rate)) + "%";
}

// Reads the icons from the battle HUD, so it has an effect only while the HUD exists; without it,
// or without one of its icons, the target keeps its sprite.
void CopyRankIcons(engine::ui::Image* mine, engine::ui::Image* enemy) {
    const UIatking* hud = UIatking::inst;
    if (!hud) return;
    if (mine)
        if (const engine::ui::Image* from = hud->mExpIcon.get()) mine->set_sprite(from->sprite());
    if (enemy)
        if (const engine::ui::Image* from = hud->eExpIcon.get()) enemy->set_sprite(from->sprite());
}

namespace {

// The pictures of the win, loss and versus badges.
constexpr const char* kWinBadge = "ui/settlement/win";
constexpr const char* kLoseBadge = "ui/settlement/lose";
constexpr const char* kVsBadge = "ui/settlement/vs";

engine::GameObject* badge(engine::GameObject* parent, std::string name, const char* picture, engine::Vec2 size,
                          engine::Vec2 pos) {
    engine::ui::Image* image = widgets::image(parent, std::move(name), size, pos);
    image->set_sprite(parent->world().service<engine::Resources>().load<engine::Sprite>(picture));
    image->set_preserve_aspect(true);
    // A badge is decoration and must not catch taps meant for what lies under it.
    image->set_raycast_target(false);
    return image->game_object();
}

}  // namespace

void PlayerBlock::ShowOutcome(bool won, bool lost) const {
    if (win && win->alive()) win->set_active(won);
    if (lose && lose->alive()) lose->set_active(lost);
}

void PlayerBlock::ShowTeam(const std::array<Protocal::hero_pd, 5>& team) {
    // Compares kind, level and card count only; a change in another field of a hero does not
    // refresh the cards.
    const auto same = [&team](const std::array<Protocal::hero_pd, 5>& shown) {
        for (size_t i = 0; i < team.size(); ++i)
            if (shown[i].sid != team[i].sid || shown[i].lvl != team[i].lvl || shown[i].cards != team[i].cards) return false;
        return true;
    };
    // Skips the refresh for a team already shown. The first call always goes through, because
    // nothing is remembered yet.
    if (shown_team_ && same(*shown_team_)) return;
    shown_team_ = team;
    for (size_t i = 0; i < cards.size(); ++i) {
        UIHeroSlot* card = cards[i];
        // A missing or destroyed card is passed over, yet the team still counts as shown, so
        // repeating the same team does not try that card again.
        if (!card || !card->alive()) continue;
        // A sid of 0 marks an empty slot: its card is hidden and gets no data.
        card->game_object()->set_active(team[i].sid != 0);
        if (team[i].sid != 0) card->SetData(std::optional<Protocal::hero_pd>(team[i]));
    }
}

// The name and both marks hang on the panel's root, the rest on its content, so the two groups
// have different parents for their positions.
PlayerBlock player_block(engine::GameObject* parent, std::string name, engine::Vec2 pos, std::string_view line_label) {
    PlayerBlock b;
    kit::Panel panel = kit::panel(parent, std::move(name), "", kBlockSize, pos, {.closable = false, .translate_title = false});
    b.root = panel.root;
    b.content = panel.content;
    b.name = kit::label(b.root, "name", "", {500, 80}, {0, 200}, kit::kTitleSize, false);
    b.rank = widgets::image(b.content, "rank", {120, 120}, {-390, 110});
    b.rank->set_preserve_aspect(true);
    b.trophies = kit::counter(b.content, "trophies", "trophy", {280, 64}, {-160, 110}).value;
    kit::label(b.content, "lineLabel", line_label, {150, 60}, {90, 110}, kit::kSmallSize);
    b.line = kit::label(b.content, "line", "", {200, 60}, {230, 110}, kit::kBodySize, false);
    for (size_t i = 0; i < b.cards.size(); ++i) {
        // The x positions run -380, -190, 0, 190, 380; at 170 wide the cards are 20 apart.
        b.cards[i] = UIHeroSlot::Make(b.content, "hero" + std::to_string(i), {170, 220}, {-380.0f + 190.0f * float(i), -110}, 0, 0);
        LevelOnly(*b.cards[i]);
    }
    // Both marks share one place, so a caller of ShowOutcome should pass true for at most one of
    // them.
    b.win = badge(b.root, "win", kWinBadge, {210, 90}, {370, 200});
    b.lose = badge(b.root, "lose", kLoseBadge, {210, 90}, {370, 200});
    b.ShowOutcome(false, false);
    return b;
}

engine::GameObject* versus_badge(engine::GameObject* parent, engine::Vec2 pos) {
    return badge(parent, "mVSicon", kVsBadge, {170, 170}, pos);
}

void backdrop(engine::GameObject* page) {
    widgets::stretch(page, "bg")->add_component<engine::ui::Image>()->set_color({0.05f, 0.06f, 0.1f, 0.96f});
}

void set_text(engine::ui::Text* text, const std::string& value) {
    if (text && text->alive()) text->set_text(value);
}

// Hides the card-progress object and drops the handle to it, so a second call on the same card
// finds nothing to do.
void LevelOnly(UIHeroSlot& card) {
    if (engine::GameObject* cards = card.mCards.get()) cards->set_active(false);
    card.mCards.reset();
}

}  // namespace settlement
