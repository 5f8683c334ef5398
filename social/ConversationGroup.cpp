/*
 * Builds one row of a chat list and fills it in. Make creates only the widgets that the kind needs
 * and leaves the other pointers unset, so the setters test their widget first and can be called on
 * a row of another kind. Texts, heroes and the join callback are supplied afterwards through those
 * setters. SizeTalk comes last for a talk row, since it measures the text that SetTalk has put in.
 */
#include "social/ConversationGroup.h"

#include "core/app/GameMain.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;
using engine::Vec2;
using engine::ui::Alignment;

namespace {

constexpr float kHeadSize = 110;
constexpr float kCardW = 140;
constexpr float kCardH = 176;
constexpr float kShareH = 300;
constexpr float kInviteH = 420;
// Row heights, not bubble heights: a talk row of 190 holds a bubble of 144, and the other kinds
// leave 60 around theirs.
constexpr float kTalkH = 190;

const engine::ui::Color kOwnBubble{0.78f, 0.92f, 0.68f, 1};
const engine::ui::Color kOtherBubble{1.0f, 0.98f, 0.92f, 1};

engine::ui::Text* plain(GameObject* parent, std::string name, Vec2 size, Vec2 pos, int font, Alignment align) {
    engine::ui::Text* t = widgets::text(parent, std::move(name), "", size, pos, font);
    t->set_alignment(align);
    t->set_color(kit::palette::kInk);
    return t;
}

void set_size(GameObject* o, Vec2 size) {
    if (auto* r = o->get_component<engine::ui::RectTransform>()) r->set_size_delta(size);
}

}  // namespace

ConversationGroup* ConversationGroup::Make(GameObject* parent, std::string name, chat::Kind kind) {
    const bool own = chat::is_own(kind);
    const bool talk = chat::is_talk(kind);
    const bool invite = chat::is_invite(kind);
    const float h = talk ? kTalkH : invite ? kInviteH : kShareH;
    GameObject* root = widgets::rect(parent, std::move(name), {kWidth, h});
    auto* g = root->add_component<ConversationGroup>();
    // SizeTalk reads the kind again later to choose the side that the bubble is held against.
    g->kind = kind;
    // Others' bubbles: head icon and name at the left; own bubbles at the right.
    const float side = own ? 1.0f : -1.0f;
    if (!own) {
        g->mHeadBg = widgets::image(root, "mHeadBg", {kHeadSize + 12, kHeadSize + 12}, {-kWidth / 2 + 70, h / 2 - 70},
                                    kit::palette::kSoil);
        g->mHeadimage = widgets::image(g->mHeadBg->game_object(), "mHeadimage", {kHeadSize, kHeadSize});
        g->mHeadLvl = kit::label(g->mHeadBg->game_object(), "lvl", "", {kHeadSize, 36}, {0, -kHeadSize / 2 + 14},
                                 kit::kSmallSize, false);
        g->mNmae = plain(root, "mNmae", {560, 40}, {-kWidth / 2 + 430, h / 2 - 28}, kit::kSmallSize, Alignment::MiddleLeft);
        g->mNmae->set_color(kit::palette::kSoil);
    }
    const float bubble_w = talk ? 690 : 780;
    const float bubble_h = talk ? chat::kTalkBubbleHeight : h - 60;
    // An own bubble ends 10 short of the row's right edge; another player's starts 150 from the
    // left edge, clear of the head icon. SizeTalk repeats this formula with the measured width, so
    // change both together.
    const float bubble_x = own ? kWidth / 2 - bubble_w / 2 - 10 : -kWidth / 2 + 150 + bubble_w / 2;
    g->mBg = widgets::image(root, "bg", {bubble_w, bubble_h}, {bubble_x, own ? 0.0f : -20.0f},
                            own ? kOwnBubble : kOtherBubble);
    GameObject* bg = g->mBg->game_object();
    // A talk row ends here, without title, win text, cards or button. Slots stays empty, which
    // makes SetSlot do nothing on it.
    if (talk) {
        g->mTalk_text = plain(bg, "mTalk_text", {chat::kTalkMaxWidth, chat::kTalkFixedHeight}, {}, kit::kBodySize,
                              Alignment::MiddleLeft);
                return g;
    }
    // y runs down from the bubble's centre as origin. For an invitation the bubble is 360 high:
    // title at 146, win text at 94, cards centred at -14, words and button at -142. The 76 high
    // button then ends at -180, exactly the bubble's lower edge, so any added height needs a
    // larger kInviteH.
    float y = bubble_h / 2 - 34;
    if (invite) {
        g->mTitle_text = plain(bg, "mTitle_text", {400, 48}, {-bubble_w / 2 + 220, y}, kit::kBodySize, Alignment::MiddleLeft);
        g->mTitle_text->set_color(kit::palette::kLeaf);
        g->mSetLvl = plain(bg, "mSetLvl", {340, 40}, {bubble_w / 2 - 190, y}, kit::kSmallSize, Alignment::MiddleRight);
        y -= 52;
    }
    g->mWin_text = plain(bg, "mWin_text", {300, 40}, {-bubble_w / 2 + 170, y}, kit::kSmallSize, Alignment::MiddleLeft);
    g->mWin_text->set_color(kit::palette::kRed);
    y -= 20 + kCardH / 2;
    for (int i = 0; i < 5; ++i) {
        // Cards are 154 apart and centred on the middle one: x runs -308, -154, 0, 154, 308. With
        // half a card at each end they span 756 of the bubble's 780.
        const Vec2 pos{-2 * (kCardW + 14) + float(i) * (kCardW + 14), y};
        g->Slots.push_back(UIHeroSlot::Make(bg, "slot" + std::to_string(i), {kCardW, kCardH}, pos, UIHeroSlot::kStays, 0));
    }
    if (invite) {
        y -= kCardH / 2 + 40;
        g->mTalk_text = plain(bg, "mTalk_text", {own ? 700.0f : 500.0f, 48}, {own ? 0.0f : -120.0f, y}, kit::kBodySize,
                              Alignment::MiddleLeft);
        // Only another player's invitation can be joined; its words are narrower (500 instead of
        // 700) and shifted left to make room for the button.
        if (!own) {
            kit::LabelButton join = kit::labelled_button(bg, "btn_join", "加入", {200, 76}, {bubble_w / 2 - 120, y},
                                                         kit::Tone::Action, "link");
            g->btn_join = join.button;
        }
    }
    (void)side;
    return g;
}

// The row's own height as set in Make. SizeTalk resizes the bubble and the text but not the row,
// so this does not change with the talk.
float ConversationGroup::height() const {
    const auto* r = game_object()->get_component<engine::ui::RectTransform>();
    return r ? r->size_delta().y : 0;
}

void ConversationGroup::SetTitle(const std::string& t) {
    if (!mTitle_text) return;
    // Title and level go through ModifyLanguage as source text, whereas win text, talk and name
    // are set on the widget directly.
    if (ModifyLanguage* m = ModifyLanguage::get(mTitle_text->game_object())) m->SetLG(t);
}

void ConversationGroup::SetWinText(const std::string& t) {
    if (mWin_text) mWin_text->set_text(t);
}

void ConversationGroup::SetTalk(const std::string& t) {
    if (mTalk_text) mTalk_text->set_text(t);
}

void ConversationGroup::Setname(const std::string& t) {
    if (mNmae) mNmae->set_text(t);
}

void ConversationGroup::SetSlot(const std::optional<std::vector<std::optional<Protocal::hero_pd>>>& heros) {
    for (size_t i = 0; i < Slots.size(); ++i) {
        UIHeroSlot* card = Slots[i];
        if (!card) continue;
        // No list hides the cards altogether. With a list all of them show, and those past its end
        // are given an empty hero, which clears what an earlier call had put there.
        card->game_object()->set_active(heros.has_value());
        if (heros && i < heros->size()) card->SetData((*heros)[i]);
        else if (heros) card->SetData(std::optional<Protocal::hero_pd>{});
    }
}

void ConversationGroup::SetLevel(int n) {
    if (!mSetLvl) return;
    const std::string source = "(最低等级：Lv." + std::to_string(n) + ")";
    if (ModifyLanguage* m = ModifyLanguage::get(mSetLvl->game_object())) m->SetLG(source);
}

void ConversationGroup::SetHeadImage(int a, const std::string&) {
    if (mHeadLvl) mHeadLvl->set_text("Lv." + std::to_string(a));
    if (!mHeadimage) return;
    const GameMain* game = GameMain::inst;
    if (!game || game->mAllExpLvlIcon.empty()) return;
    const size_t n = game->mAllExpLvlIcon.size();
    // Level 1 uses icon 0, and levels beyond the list use the last one: with 10 icons, level 25
    // gives index 9. Testing a < 1 first keeps a - 1 from wrapping round to a huge size_t.
    const size_t i = a < 1 ? 0 : std::min(size_t(a - 1), n - 1);
    mHeadimage->set_sprite(game->mAllExpLvlIcon[i]);
}

void ConversationGroup::SetJoinRoomRegister(uint32_t numroom, int type, int setlvl, Join join) {
    mJoinRoom = numroom;
    mJoinType = type;
    mJoinLvl = setlvl;
    join_ = std::move(join);
    if (!btn_join) return;
    // The listener reads the members at click time, so it passes on the latest room values. Each
    // call adds one more listener, so register once per row; a second call would run the callback
    // twice per click.
    btn_join->on_click().add_listener([this] {
        if (join_) join_(mJoinRoom, mJoinType, mJoinLvl);
    });
}

// Meant for talk rows: an invitation also has mTalk_text and mBg, and would have its background
// cut down to talk height.
void ConversationGroup::SizeTalk() {
    if (!mTalk_text || !mBg) return;
    mTalk_text->set_horizontal_overflow(engine::ui::HorizontalWrap::Overflow);
    const chat::TalkSize s = chat::talk_size(mTalk_text->preferred_width());
    // A text of 600 is wrapped into 550 by 120 and the bubble keeps the 690 by 144 from Make. A
    // text of 300 stays on overflow, and its bubble becomes 440 wide.
    if (s.text_fixed) {
        mTalk_text->set_horizontal_overflow(engine::ui::HorizontalWrap::Wrap);
        set_size(mTalk_text->game_object(), {s.width, s.height});
        return;
    }
    // talk_size has already added the padding for the bubble, so it is taken off again for the
    // text.
    set_size(mTalk_text->game_object(), {s.width - chat::kTalkPadWidth, s.height});
    set_size(mBg->game_object(), {s.width, s.height});
    // Keep the bubble against its side.
    auto* r = mBg->game_object()->get_component<engine::ui::RectTransform>();
    if (!r) return;
    const engine::Vec2 p = r->anchored_position();
    const float x = chat::is_own(kind) ? kWidth / 2 - s.width / 2 - 10 : -kWidth / 2 + 150 + s.width / 2;
    r->set_anchored_position({x, p.y});
}
