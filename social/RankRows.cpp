#include "social/RankRows.h"

#include "core/data/HeroSD.h"
#include <algorithm>

#include "engine/resources.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "engine/ui/scroll.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace rank_rows {

namespace {

constexpr engine::ui::Color kBadge[3] = {{1.0f, 0.81f, 0.24f, 1}, {0.78f, 0.8f, 0.84f, 1}, {0.8f, 0.52f, 0.3f, 1}};
constexpr engine::ui::Color kFrame[4] = {{1.0f, 0.9f, 0.6f, 1}, {0.9f, 0.92f, 0.95f, 1}, {0.96f, 0.84f, 0.72f, 1}, {1, 1, 1, 0.9f}};

}  // namespace

ListPage make_page(engine::GameObject* root, std::string_view title) {
    kit::make_popup(root, 45);
    kit::PanelOptions keep;
    keep.close_hides = false;
    kit::Panel panel = kit::panel(root, "panel", title, {1020, 1640}, {0, -20}, keep);
    engine::GameObject* view = widgets::rect(panel.content, "mScrollView", {kRowWidth + 20, 1460}, {0, -20});
    view->add_component<engine::ui::RectMask>();
    auto* scroll = view->add_component<engine::ui::ScrollRect>();
    engine::GameObject* content = widgets::rect(view, "mContent", {kRowWidth, 1460});
    // Its top at the view's top: at local y 0 the list shows from its first row.
    auto* rect = content->get_component<engine::ui::RectTransform>();
    rect->set_anchors({0.5f, 1}, {0.5f, 1});
    rect->set_pivot({0.5f, 1});
    rect->set_anchored_position({0, 0});
    scroll->set_content(rect);
    scroll->set_horizontal(false);
    return {panel.close, content};
}

void lay_out(engine::GameObject* content, float row_height) {
    auto* rect = content->get_component<engine::ui::RectTransform>();
    const auto* view = content->parent()->get_component<engine::ui::RectTransform>();
    int shown = 0;
    for (size_t i = 0; i < content->child_count(); ++i)
        if (content->child(i)->active_self()) ++shown;
    const float height = std::max(view->size_delta().y, float(shown) * row_height);
    rect->set_size_delta({kRowWidth, height});
    int n = 0;
    for (size_t i = 0; i < content->child_count(); ++i) {
        engine::GameObject* row = content->child(i);
        if (!row->active_self()) continue;
        row->set_local_position({0, height / 2 - row_height * (float(n) + 0.5f), 0});
        ++n;
    }
}

Badge make_badge(engine::GameObject* row, engine::Vec2 pos) {
    Badge b;
    b.mPMtop = row->get_component<engine::ui::Image>();
    b.mPMimage = widgets::image(row, "mPMimage", {80, 80}, pos);
    b.mPMimage->set_sprite(nullptr);
    b.number = kit::label(row, "rank", "", {90, 70}, pos, kit::kTitleSize, false);
    b.number->set_color(kit::palette::kInk);
    return b;
}

void show_rank(const Badge& b, int rank) {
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

std::array<UIHeroSlot*, 5> make_cards(engine::GameObject* row, std::string name, engine::Vec2 pos, float size) {
    std::array<UIHeroSlot*, 5> cards{};
    for (size_t i = 0; i < cards.size(); ++i)
        cards[i] = UIHeroSlot::Make(row, name + std::to_string(i), {size, size},
                                    {pos.x + (float(i) - 2) * (size + 8), pos.y}, 0, 0);
    return cards;
}

void show_hero(UIHeroSlot* card, const rank_hero& hero) {
    if (!card) return;
    const HeroSD::Record* r = HeroSD::inst ? HeroSD::inst->find(int(hero.sid)) : nullptr;
    card->game_object()->set_active(r != nullptr);
    if (!r) return;
    card->SetData(*r);
    if (engine::ui::Text* lvl = card->heroLvl.get()) {
        lvl->game_object()->set_active(true);
        lvl->set_text("Lv." + std::to_string(hero.lvl));
    }
}

}  // namespace rank_rows
