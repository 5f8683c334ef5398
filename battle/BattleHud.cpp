#include "battle/BattleHud.h"

#include <memory>
#include <string>

#include "battle/BossDesc.h"
#include "battle/RoundShow.h"
#include "battle/UIatking.h"
#include "engine/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace battle_hud {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr engine::ui::Color kPanel{0, 0, 0, 0.45f};
constexpr const char* kHeartPicture = "ui/kit/heart";
constexpr engine::ui::Color kCard{0.93f, 0.88f, 0.7f, 1};
constexpr engine::ui::Color kMask{0, 0, 0, 0.25f};
constexpr engine::ui::Color kMine{0.45f, 0.72f, 0.38f, 1}, kOther{0.96f, 0.93f, 0.84f, 1};
constexpr engine::ui::Color kOtherText{0.22f, 0.2f, 0.16f, 1};

// The SP icon that stands before every SP number of the HUD.
engine::ui::Image* SpIcon(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
    engine::ui::Image* icon = widgets::image(parent, name, size, pos);
    icon->set_sprite(parent->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("sp")));
    icon->set_preserve_aspect(true);
    return icon;
}

// A deck card with the parts the HUD writes (see the header).
UIatking::DeckCard Card(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, bool own) {
    UIatking::DeckCard out;
    GameObject* card = widgets::image(parent, name, size, pos, kCard)->game_object();
    out.card = card;
    auto* slot = card->add_component<UIHeroSlot>();
    // The HUD draws and taps its cards itself: the card only keeps and shows the hero's table data.
    slot->set_enabled(false);
    slot->heroIcon = widgets::image(card, "icon", {size.x * 0.8f, size.x * 0.8f}, {0, size.y * 0.08f});
    out.lvl = widgets::text(card, "lvl", "", {size.x, 30}, {0, size.y * 0.42f}, own ? 26 : 20);
    slot->heroName = widgets::text(card, "name", "", {size.x, 30}, {0, -size.y * 0.3f}, own ? 22 : 16);
    engine::ui::Text* cost = widgets::text(card, "cost", "", {size.x * 0.6f, 32}, {size.x * 0.1f, -size.y * 0.44f}, 24);
    engine::ui::Image* cost_icon = SpIcon(cost->game_object(), "icon", {28, 28}, {-size.x * 0.4f, 0});
    widgets::rect(card, "effects", size);
    if (own) {
        out.picture = slot->heroIcon;
        out.cost = cost;
        out.costIcon = cost_icon;
        GameObject* count = widgets::rect(card, "count", {44, 44}, {-size.x * 0.38f, size.y * 0.38f});
        out.count = widgets::text(count, "count", "", {44, 44}, {}, 24);
    } else {
        widgets::rect(card, "count", {1, 1});
    }
    return out;
}

// Three hearts in a row below a panel object; returns the panel.
GameObject* Hearts(GameObject* parent, const std::string& name, Vec2 pos, std::vector<UIatking::GoHandle>& out) {
    GameObject* panel = widgets::rect(parent, name, {200, 60}, pos);
    out.clear();
    auto heart = parent->world().service<engine::Resources>().load<engine::Sprite>(kHeartPicture);
    for (int i = 0; i < 3; ++i) {
        engine::ui::Image* image = widgets::image(panel, "heart" + std::to_string(i), {56, 56}, {float(i - 1) * 62, 0});
        image->set_sprite(heart);
        image->set_preserve_aspect(true);
        out.emplace_back(image->game_object());
    }
    return panel;
}

template <typename T>
T* AddPage(engine::World& w, GameObject* parent, const char* name) {
    GameObject* object = w.create(name, parent);
    object->set_active(false);
    T* page = object->add_component<T>();
    return page;
}

}  // namespace

void Build(UIatking& hud) {
    GameObject* root = hud.game_object();
    widgets::ensure_canvas(root, 50);
    // An own card whose next level costs more SP than there is is drawn through this (see UIatking).
    hud.mBlackWhiteMaterial = std::make_shared<engine::ui::Material>(
        engine::ui::Material{"BlackWhite", "ui/grey", engine::ui::Color{0.5f, 0.5f, 0.5f, 1}, nullptr, {}, {1, 1}});

    // The other side along the top: name, rank, hearts and its deck.
    hud.eExpIcon = widgets::image(root, "eExpIcon", {70, 70}, {-480, 880});
    hud.eName = widgets::text(root, "eName", "", {300, 60}, {-290, 880}, 32);
    hud.mBloodObj2 = Hearts(root, "enemyblood", {150, 880}, hud.enemybloodHeart);
    hud.btnExit = widgets::button(root, "btnExit", "退出", {160, 90}, {440, 880});
    for (int i = 0; i < UIatking::kDeck; ++i)
        hud.enemyHeroSlot[size_t(i)] = Card(root, "enemy" + std::to_string(i), {110, 140}, {float(i - 2) * 125, 740}, false);

    // The boss timer, the master-tournament panel and the co-op round panel share the top centre.
    GameObject* time_bg = widgets::image(root, "timeBg", {260, 80}, {0, 600}, kPanel)->game_object();
    hud.timeBg = time_bg;
    hud.NextBossIcon = widgets::image(time_bg, "NextBossIcon", {64, 64}, {-90, 0});
    hud.NextBossText = widgets::text(time_bg, "NextBossText", "", {160, 60}, {30, 0}, 34);
    GameObject* dashi = widgets::image(root, "dashiObj", {420, 90}, {0, 600}, kPanel)->game_object();
    hud.dashiObj = dashi;
    hud.dashidfjf = widgets::text(dashi, "dashidfjf", "0", {120, 60}, {-150, 0}, 32);
    hud.dashiTime = widgets::text(dashi, "dashiTime", "00:00", {160, 60}, {}, 34);
    hud.dashiwfjf = widgets::text(dashi, "dashiwfjf", "0", {120, 60}, {150, 0}, 32);
    dashi->set_active(false);
    GameObject* round = widgets::image(root, "Pve_round_jf", {420, 90}, {0, 880}, kPanel)->game_object();
    hud.Pve_round_jf = round;
    hud.Pve_round_text = widgets::text(round, "Pve_round_text", "", {200, 60}, {-100, 0}, 32);
    hud.Pve_jf_text = widgets::text(round, "Pve_jf_text", "", {200, 60}, {100, 0}, 32);
    round->set_active(false);

    // The boss warning banner in the middle of the board.
    GameObject* tip = widgets::image(root, "mBossTip", {900, 160}, {0, 150}, kPanel)->game_object();
    widgets::text(tip, "Text", "BOSS", {800, 120}, {}, 72);
    hud.mBossTip = tip;
    tip->set_active(false);
    GameObject* effect = widgets::rect(root, "mEffect_bosstip", {900, 160}, {0, 150});
    hud.mEffect_bosstip = effect;
    effect->set_active(false);

    // The own side along the bottom: its deck with information buttons, SP, summon button, hearts, name.
    for (int i = 0; i < UIatking::kDeck; ++i) {
        const Vec2 pos{float(i - 2) * 190, -560};
        hud.myHeroSlot[size_t(i)] = Card(root, "my" + std::to_string(i), {170, 210}, pos, true);
        hud.HeroMes[size_t(i)] = widgets::button(root, "HeroMes" + std::to_string(i), "i", {46, 46}, {pos.x + 70, pos.y + 90});
    }
    GameObject* sp_point = SpIcon(root, "UISpPosition", {64, 64}, {-380, -780})->game_object();
    hud.UISpPosition = sp_point;
    hud.allNengliang = widgets::text(root, "allNengliang", "", {200, 70}, {-250, -780}, 40);
    engine::ui::Button* summon = widgets::button(root, "btnCreatHero", "", {240, 240}, {0, -800});
    // The cost label comes first (the HUD reads it as the first child), with the SP icon before the
    // number; the button's name above it.
    hud.mBtnCreatHeroSptext = widgets::text(summon->game_object(), "Text", "", {140, 70}, {22, -55}, 40);
    SpIcon(hud.mBtnCreatHeroSptext->game_object(), "icon", {44, 44}, {-92, 0});
    kit::label(summon->game_object(), "label", "召唤", {220, 70}, {0, 45}, kit::kTitleSize);
    hud.btnCreatHero = summon->game_object();
    hud.mBloodObj1 = Hearts(root, "myblood", {330, -780}, hud.mybloodHeart);
    hud.mExpIcon = widgets::image(root, "mExpIcon", {70, 70}, {-480, -900});
    hud.mName = widgets::text(root, "mName", "", {300, 60}, {-290, -900}, 32);
    hud.btnConversation = widgets::button(root, "btnConversation", "☺", {90, 90}, {470, -900});

    // The co-op chat: the button that opens it, the page with its list, input, send and close buttons,
    // and the line that shows the partner's last message for a while.
    hud.mBtn_conversation_sec = widgets::button(root, "mBtn_conversation_sec", "…", {90, 90}, {470, -660});
    GameObject* conv = widgets::image(root, "mConversationPage", {900, 700}, {0, -100}, kPanel)->game_object();
    hud.mConversationPage = conv;
    GameObject* list = widgets::rect(conv, "mScrollView", {860, 540}, {0, 60});
    list->add_component<engine::ui::ScrollRect>();
    auto* column = list->add_component<engine::ui::VerticalLayoutGroup>();
    column->set_spacing(12);
    column->set_child_alignment(engine::ui::Alignment::UpperCenter);
    hud.mScrollView = list;
    GameObject* input_box = widgets::image(conv, "mConv_text", {640, 80}, {-110, -290})->game_object();
    auto* input = input_box->add_component<engine::ui::InputField>();
    input->set_text_component(widgets::text(input_box, "Text", "", {620, 70}, {}, 30));
    input->set_character_limit(60);
    hud.mConv_text = input;
    // The send button lives on the chat page; the HUD shows it only in co-op.
    hud.mBtn_send = widgets::button(conv, "send", "发送", {180, 80}, {340, -290})->game_object();
    hud.mConv_closebtn = widgets::button(conv, "close", "X", {70, 70}, {410, 320});
    conv->set_active(false);
    GameObject* alert = widgets::image(root, "mEnemyAlert", {700, 70}, {0, 420}, kPanel)->game_object();
    widgets::text(alert, "Text", "", {680, 60}, {}, 30);
    hud.mEnemyAlert = alert;
    alert->set_active(false);

    // The replay mask over the board, with its exit and speed buttons (the speed label is child 0).
    GameObject* mask = widgets::stretch(root, "Mask_Image");
    mask->add_component<engine::ui::Image>()->set_color(kMask);
    hud.Mask_Image = mask;
    hud.Mask_btnexit = widgets::button(mask, "Mask_btnexit", "退出", {160, 90}, {440, 880});
    hud.Mask_fastForward = widgets::button(mask, "Mask_fastForward", "X2", {160, 90}, {440, 760});
    mask->set_active(false);
}

void BuildPanels(engine::World& w, GameObject* parent) {
    auto* desc = AddPage<BossDesc>(w, parent, "BossDesc");
    GameObject* d = desc->game_object();
    widgets::ensure_canvas(d, 60);
    desc->image_Bg = widgets::image(d, "image_Bg", {800, 600}, {0, 100}, kPanel);
    desc->image_icon = widgets::image(d, "image_icon", {200, 200}, {-250, 250});
    desc->text_Name = widgets::text(d, "text_Name", "", {400, 70}, {100, 300}, 40);
    desc->text_Desc = widgets::text(d, "text_Desc", "", {700, 300}, {0, 0}, 30);

    auto* banner = AddPage<RoundShow>(w, parent, "RoundShow");
    GameObject* b = banner->game_object();
    widgets::ensure_canvas(b, 55);
    GameObject* pvp = widgets::image(b, "pvp", {900, 180}, {0, 300}, kPanel)->game_object();
    widgets::text(pvp, "Text", "ROUND", {800, 140}, {}, 80);
    banner->pvp = pvp;
    GameObject* pve = widgets::image(b, "pve", {900, 180}, {0, 300}, kPanel)->game_object();
    banner->mPveTitle = widgets::text(pve, "mPveTitle", "", {800, 140}, {}, 80);
    banner->pve = pve;
}

void RegisterTemplates(engine::Resources& resources) {
    // A chat bubble: a row of the chat list, its box (child 0) and the line (the box's child 0); the own
    // lines on the right, the partner's on the left.
    auto bubble = [](bool mine) {
        return [mine](GameObject& row) {
            row.get_or_add_component<engine::ui::RectTransform>()->set_size_delta({820, 72});
            GameObject* box = widgets::image(&row, "box", {660, 68}, {mine ? 80.0f : -80.0f, 0}, mine ? kMine : kOther)->game_object();
            engine::ui::Text* line = widgets::text(box, "text", "", {630, 64}, {}, 30);
            line->set_alignment(mine ? engine::ui::Alignment::MiddleRight : engine::ui::Alignment::MiddleLeft);
            if (!mine) line->set_color(kOtherText);
        };
    };
    if (!resources.has_template(kTalkMine)) resources.register_template(kTalkMine, bubble(true));
    if (!resources.has_template(kTalkOther)) resources.register_template(kTalkOther, bubble(false));
}

}  // namespace battle_hud
