/*
 * Pushed messages become scrolling text here: a hero push is looked up in the config tables and
 * built into a coloured line, an operator line is escaped, and both end in show_or_queue. That
 * starts the line through Set, or stores it in msges while mCurHaveMsg says the strip is taken.
 * update then slides the text every frame and, once a line has left the strip, takes the next one
 * or hides the strip. The push handlers reach the object through inst, so a push that comes while
 * no instance is alive shows nothing.
 */
#include "social/HorseraceLamp.h"

#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::Log;

namespace {

std::string L(std::string_view text) { return LocalLanguage::L(text); }

// Above the lobby, the tab pages and the top bar (20), under every popup (30 and up), whose titles it
// would otherwise cross.
constexpr int kSortOrder = 25;
// Between the lobby's experience bar and the titles of the tab pages' panels, clear of both.
constexpr float kStripY = 712;
constexpr float kStripH = 56;
// An empty span that takes no width and shows nothing.
constexpr std::string_view kBreak = "<color=#FFFFFF></color>";

}  // namespace

void HorseraceLamp::awake() {
    engine::SingleInstance<HorseraceLamp>::awake();
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, kSortOrder);
    // The root gets a rectangle only if it has none yet; anchors from 0 to 1 with no size delta
    // stretch it over its whole parent.
    if (!root->get_component<engine::ui::RectTransform>()) {
        auto* rect = root->add_component<engine::ui::RectTransform>();
        rect->set_anchors({0, 0}, {1, 1});
        rect->set_size_delta({0, 0});
    }
    mStrip = widgets::rect(root, "strip", {kStripWidth, kStripH}, {kStripX, kStripY});
    // The text is wider than the strip for long lines and starts and ends outside it, so the mask
    // is what keeps it from showing over the rest of the screen.
    mStrip->add_component<engine::ui::RectMask>();
    widgets::image(mStrip, "band", {kStripWidth, kStripH}, {}, kit::palette::kToast);
    mShowtext = widgets::text(mStrip, "mShowtext", "", {kStripWidth, kStripH}, {}, kit::kSmallSize);
    mShowtext->set_rich_text(true);
    mShowtext->set_alignment(engine::ui::Alignment::MiddleLeft);
    mShowtext->set_horizontal_overflow(engine::ui::HorizontalWrap::Overflow);
    mShowtext->set_color(engine::ui::Color::white());
    // Hidden until the first line; update does nothing while the strip is inactive.
    mStrip->set_active(false);
}

void HorseraceLamp::Init() {
    NetSession::On<rec_horseracelamp>(&HorseraceLamp::OnPush);
    NetSession::On<admin_horserace_text>(&HorseraceLamp::OnAdmin);
}

// "a<b" becomes "a<", the empty span, then "b". Escape a text exactly once: a second pass would
// also break up the span that the first one put in, and its markup would then show.
std::string HorseraceLamp::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '<') out += kBreak;
    }
    return out;
}

// known turns false only for a type 1 push whose chest is not found. An unlisted type, or type 5
// with a box other than 1 or 2, gives an empty source but stays known, so its line is still shown,
// without a source.
std::string HorseraceLamp::SourceOf(const rec_horseracelamp& push, bool& known) {
    known = true;
    switch (push.type) {
        case 1: {
            const TboxSD* boxes = TboxSD::inst;
            const TboxSD_Record* box = boxes ? boxes->find(static_cast<int>(push.boxid)) : nullptr;
            if (!box) {
                known = false;
                return {};
            }
            return box->name;
        }
        case 2: return "首充礼包";
        case 3: return "限购礼包";
        case 4: return "随机金币商店";
        case 5: return push.boxid == 1 ? "河马宝箱" : push.boxid == 2 ? "鲨鱼宝箱" : "";
        case 6: return "超值活动";
        case 7: return "幸运转盘";
        default: return {};
    }
}

std::string HorseraceLamp::LineOf(const rec_horseracelamp& push) {
    const HeroSD* heroes = HeroSD::inst;
    const HeroSD_Record* hero = heroes ? heroes->find(static_cast<int>(push.sid)) : nullptr;
    bool known = false;
    const std::string source = SourceOf(push, known);
    // An empty line is the signal to OnPush that there is nothing to show.
    if (!hero || !known) return {};
    return TipLine(source, hero->name, push.pname);
}

std::string HorseraceLamp::TipLine(std::string_view source, std::string_view hero_name, std::string_view player_name) {
    // The source and the hero name are translated first and escaped after, because the translation
    // is looked up by the raw text. The player's name is only escaped. The colour tags are added
    // outside Escape, so they keep working as markup.
    return L("恭喜") + " <color=#35CDFF>" + Escape(player_name) + "</color> " + L("正打开") + " <color=#FF9600>" +
           Escape(L(source)) + "</color> " + L("获得传说英雄") + " <color=#FFDE00>" + Escape(L(hero_name)) + "</color>";
}

void HorseraceLamp::OnPush(NetSession*, const rec_horseracelamp& push) {
    const std::string line = LineOf(push);
    if (line.empty()) {
        Log::info("marquee: push of hero ", push.sid, " type ", push.type, " box ", push.boxid, " shows nothing");
        return;
    }
    if (HorseraceLamp* lamp = inst; lamp && lamp->alive()) lamp->show_or_queue(line);
}

void HorseraceLamp::OnAdmin(NetSession*, const admin_horserace_text& line) {
    if (HorseraceLamp* lamp = inst; lamp && lamp->alive()) lamp->AdminSet(line.text);
}

void HorseraceLamp::AdminSet(std::string_view line) { show_or_queue(Escape(line)); }

void HorseraceLamp::GetTip(std::string_view source, std::string_view hero_name, std::string_view player_name) {
    show_or_queue(TipLine(source, hero_name, player_name));
}

// mCurHaveMsg is set before Set, so every later line queues until update finds msges empty. With
// one line on the strip and 50 waiting, the next one is dropped; the older ones keep their places.
void HorseraceLamp::show_or_queue(std::string line) {
    if (!mCurHaveMsg) {
        mCurHaveMsg = true;
        Set(line);
        return;
    }
    if (msges.size() < kMaxWaiting) msges.push_back(std::move(line));
    else Log::info("marquee: ", kMaxWaiting, " lines wait; one more is dropped");
}

float HorseraceLamp::text_width() const { return mShowtext ? mShowtext->preferred_width() : 0; }

// Replaces whatever is on the strip and leaves mCurHaveMsg as it is, so the callers keep that flag
// themselves.
void HorseraceLamp::Set(const std::string& line) {
    if (!mShowtext) return;
    mShowtext->set_text("");
    mShowtext->set_text(line);
    // The width can be measured only after the new text is in place; both the rectangle and the
    // start position depend on it.
    const float w = text_width();
    if (auto* r = mShowtext->game_object()->get_component<engine::ui::RectTransform>()) {
        r->set_size_delta({w, kStripH});
        r->set_anchored_position({mTextStartX + w / 2, 0});
    }
    StartMove = true;
    if (mStrip) mStrip->set_active(true);
    Log::info("marquee: ", mShowtext->plain_text());
}

void HorseraceLamp::update() {
    if (!StartMove || !mShowtext || !mStrip || !mStrip->active_self()) return;
    auto* r = mShowtext->game_object()->get_component<engine::ui::RectTransform>();
    if (!r) return;
    const engine::Vec2 p = r->anchored_position();
    const float right = p.x + r->size_delta().x / 2;
    if (right <= mTextArriveX) {
        StartMove = false;
        if (msges.empty()) {
            mStrip->set_active(false);
            mCurHaveMsg = false;
            return;
        }
        // Set takes a reference, so the line is moved out of the queue before its entry is popped.
        // mCurHaveMsg stays true, which keeps new arrivals behind those already waiting.
        const std::string next = std::move(msges.front());
        msges.pop_front();
        Set(next);
        return;
    }
    const auto dt = static_cast<float>(world().clock().delta_time());
    // The step grows with the frame time, so the speed does not depend on the frame rate: 2.5 *
    // 100 gives 250 units per second.
    r->set_anchored_position({p.x - dt * mMoveSpeed_ * kUnitsPerStep, p.y});
}

void HorseraceLamp::on_disable() {
    // A hidden marquee is free: the next line starts at once.
    mCurHaveMsg = false;
    // msges is not cleared: lines that were waiting follow after the next one that arrives.
    StartMove = false;
}
