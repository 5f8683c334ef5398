/*
 * Builds and fills the parts of a ranking list: the popup panel with its scrolled content, the
 * rank badge, the player block and the five hero cards. The make_ functions create widgets once
 * and hand back plain pointers; the show_ functions write data into them later and can run again
 * on the same row. After rows are added, removed or hidden, lay_out has to be called, since
 * nothing else here moves the rows. Its result relies on the top anchor and pivot that make_page
 * gives the content.
 */
#include "social/RankRows.h"

#include <algorithm>

#include "core/app/GameMain.h"
#include "core/data/HeroSD.h"

#include "engine/resources.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "engine/ui/scroll.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace rank_rows {

namespace {

// Height of the scroll view and also the least height of its content.
constexpr float kViewHeight = 1460;
// Indexed by rank - 1, so only ranks 1 to 3 may reach it.
constexpr engine::ui::Color kBadge[3] = {{1.0f, 0.81f, 0.24f, 1}, {0.78f, 0.8f, 0.84f, 1}, {0.8f, 0.52f, 0.3f, 1}};
constexpr engine::ui::Color kFrame[4] = {{1.0f, 0.9f, 0.6f, 1}, {0.9f, 0.92f, 0.95f, 1}, {0.96f, 0.84f, 0.72f, 1}, {1, 1, 1, 0.9f}};

}  // namespace

ListPage make_page(engine::GameObject* root, std::string_view title) {
    kit::make_popup(root, 45);
    kit::PanelOptions keep;
    // Closing is left to the page, which puts its own listener on the returned button; Rankinglist
    // plays a sound and hides itself there.
    keep.close_hides = false;
    kit::Panel panel = kit::panel(root, "panel", title, {1020, 1640}, {0, -20}, keep);
    engine::GameObject* view = widgets::rect(panel.content, "mScrollView", {kRowWidth + 20, kViewHeight}, {0, -20});
    view->add_component<engine::ui::RectMask>();
    auto* scroll = view->add_component<engine::ui::ScrollRect>();
    engine::GameObject* content = widgets::rect(view, "mContent", {kRowWidth, kViewHeight});
    // Its top at the view's top: at local y 0 the list shows from its first row.
    auto* rect = content->get_component<engine::ui::RectTransform>();
    rect->set_anchors({0.5f, 1}, {0.5f, 1});
    // With the pivot on the top edge, a new height set by lay_out extends the content downwards
    // and leaves the first row in place.
    rect->set_pivot({0.5f, 1});
    rect->set_anchored_position({0, 0});
    scroll->set_content(rect);
    scroll->set_horizontal(false);
    engine::ui::Text* empty = kit::label(view, "mEmpty", "暂无排行", {800, 80}, {0, 400}, kit::kBodySize);
    empty->set_color(kit::palette::kSoil);
    // Hidden until lay_out has counted the rows, so the line does not appear before a list has
    // been laid out.
    empty->game_object()->set_active(false);
    return {panel.close, content, empty};
}

void lay_out(engine::GameObject* content, engine::ui::Text* empty, float row_height) {
    auto* rect = content->get_component<engine::ui::RectTransform>();
    int shown = 0;
    for (size_t i = 0; i < content->child_count(); ++i)
        if (content->child(i)->active_self()) ++shown;
    // Never lower than the view: 3 rows of 184 need 552 and get 1460, while 10 rows get 1840.
    rect->set_size_delta({kRowWidth, std::max(kViewHeight, float(shown) * row_height)});
    // The content's origin is its top edge: the rows go down from it.
    int n = 0;
    for (size_t i = 0; i < content->child_count(); ++i) {
        engine::GameObject* row = content->child(i);
        if (!row->active_self()) continue;
        // The half puts a row in the middle of its band: at a height of 184 the first three sit at
        // -92, -276 and -460. Hidden rows take no number and so leave no gap.
        row->set_local_position({0, -row_height * (float(n) + 0.5f), 0});
        ++n;
    }
    if (empty) empty->game_object()->set_active(shown == 0);
}

void to_top(engine::GameObject* content) {
    auto* rect = content ? content->get_component<engine::ui::RectTransform>() : nullptr;
    // At teardown the list's rectangle may be gone before the page.
    if (rect) rect->set_anchored_position({rect->anchored_position().x, 0});
}

PlayerBlock make_player(engine::GameObject* row, const std::string& suffix, float y) {
    PlayerBlock p;
    p.icon = widgets::image(row, "Iconduanwei" + suffix, {60, 60}, {-352, y + 34});
    p.icon->set_preserve_aspect(true);
    p.name = kit::label(row, "mName" + suffix, "", {168, 44}, {-232, y + 34}, kit::kBodySize, false);
    p.name->set_alignment(engine::ui::Alignment::MiddleLeft);
    p.name->set_color(kit::palette::kInk);
    p.trophies = kit::counter(row, "mJiangbei" + suffix, "trophy", {220, 56}, {-272, y - 36}).value;
    return p;
}

void show_player(const PlayerBlock& p, const std::string& name, int trophies) {
    p.name->set_text(name);
    p.trophies->set_text(kit::counter_text(trophies));
    const GameMain* main = GameMain::inst;
    // Without GameMain, or when it has no icon for these trophies, the icon object is hidden
    // rather than drawn without a sprite.
    const auto sprite = main ? main->GetLvlIconByExp(trophies) : nullptr;
    p.icon->set_sprite(sprite);
    p.icon->game_object()->set_active(sprite != nullptr);
}

Badge make_badge(engine::GameObject* row, engine::Vec2 pos) {
    Badge b;
    // The frame is the image on the row object itself, so the row must have been made as an image,
    // as RangkinglistGroup::Make does.
    b.mPMtop = row->get_component<engine::ui::Image>();
    b.mPMimage = widgets::image(row, "mPMimage", {80, 80}, pos);
    b.mPMimage->set_sprite(nullptr);
    b.number = kit::label(row, "rank", "", {90, 70}, pos, kit::kTitleSize, false);
    b.number->set_color(kit::palette::kInk);
    return b;
}

void show_rank(const Badge& b, int rank) {
    // Trophy and number are both switched on every call, so a row may change between a top rank
    // and another. Rank 2 takes entry 1 of both colour tables; rank 4, like 0 or less, takes the
    // number and frame entry 3.
    const bool top = rank >= 1 && rank <= 3;
    if (b.mPMimage) {
        b.mPMimage->game_object()->set_active(top);
        if (top) {
            b.mPMimage->set_sprite(
                b.mPMimage->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("trophy")));
            b.mPMimage->set_color(kBadge[rank - 1]);
        }
    }
    if (b.number) {
        b.number->game_object()->set_active(!top);
        b.number->set_text(std::to_string(rank));
    }
    if (b.mPMtop) b.mPMtop->set_color(kFrame[top ? rank - 1 : 3]);
}

std::array<UIHeroSlot*, 5> make_cards(engine::GameObject* row, std::string name, float y) {
    std::array<UIHeroSlot*, 5> cards{};
    const float step = kCardSize.x + 8;
    // The cards are placed from the right edge: with a row of 960 and cards of 116 the last centre
    // is 480 - 8 - 58 = 414, the step is 124 and the first card lands at -82.
    const float right = kRowWidth / 2 - 8 - kCardSize.x / 2;
    for (size_t i = 0; i < cards.size(); ++i) {
        UIHeroSlot* card = UIHeroSlot::Make(row, name + std::to_string(i), kCardSize, {right - float(4 - i) * step, y}, 0, 0);
        // A card this small shows its quality by its frame alone: the name gets the lower third, two lines
        // for a long one.
        if (engine::ui::Text* quality = card->quailtyDirc.get()) quality->game_object()->set_active(false);
        if (engine::ui::Text* hero_name = card->heroName.get()) {
            hero_name->game_object()->get_component<engine::ui::RectTransform>()->set_size_delta(
                {kCardSize.x - 8, kCardSize.y * 0.3f});
            hero_name->game_object()->set_local_position({0, -kCardSize.y * 0.32f, 0});
        }
        cards[i] = card;
    }
    return cards;
}

void show_hero(UIHeroSlot* card, const rank_hero& hero) {
    if (!card) return;
    const HeroSD::Record* r = HeroSD::inst ? HeroSD::inst->find(int(hero.sid)) : nullptr;
    // Set before the early return, so a card hidden for an unknown hero comes back when it is
    // given a known one.
    card->game_object()->set_active(r != nullptr);
    if (!r) return;
    card->SetData(*r);
    // Another player's card: its level, not card progress.
    if (engine::GameObject* progress = card->mCards.get()) progress->set_active(false);
    if (engine::ui::Text* lvl = card->heroLvl.get()) {
        lvl->game_object()->set_active(true);
        lvl->set_text("Lv." + std::to_string(hero.lvl));
    }
}

}  // namespace rank_rows
