/*
 * Shows emotes and short chat lines during a battle. The picker holds a grid of cells filled at
 * login, and two displays show the player's and the enemy's current emote. Server answers and
 * notices arrive in the handlers set in awake, which pass emotes to Show and chat lines to the
 * battle HUD. Show starts a Delay routine that clears the emote again, and its handles are kept in
 * delays_ so that StopEmoji can end them early.
 */
#include "social/EmojiPage.h"

#include "battle/UIatking.h"
#include "core/data/EmojiSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/BattleMsg.h"
#include "engine/log.h"
#include "engine/utf8.h"
#include "engine/world.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace {

// Chat lines can arrive when no battle HUD is alive; callers then drop them.
UIatking* Hud() { return UIatking::inst && UIatking::inst->alive() ? UIatking::inst : nullptr; }

void SetShown(engine::GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

bool Shown(const engine::GameObject* o) { return o && o->alive() && o->active_self(); }

constexpr int kSortOrder = 58;
constexpr int kColumns = 5;
constexpr float kCell = 120;

}  // namespace

void EmojiPage::awake() {
    engine::SingleInstance<EmojiPage>::awake();
    Build();
    NetSession::On<battle_emoji_req::res>([](NetSession*, const battle_emoji_req::res& res) {
        // The handler captures no page and looks it up through inst when the answer comes. A
        // refused emote leaves the picker open.
        if (res.error != 0 || !inst) return;
        inst->SetMyShowPage(static_cast<int>(res.emoji_sid));
        inst->HidePicker();
    });
    NetSession::On<battle_emoji_req::nt>([](NetSession*, const battle_emoji_req::nt& nt) {
        if (inst) inst->SetEnemyShowPage(static_cast<int>(nt.emoji_sid));
    });
    NetSession::On<battle_conv_req::res>([](NetSession*, const battle_conv_req::res& res) {
        if (res.error != 0) return;
        // 2 goes with the answer to the player's own line, 1 with a line announced by a notice.
        if (UIatking* hud = Hud()) hud->SetConversation(2, ChatLine(res.content));
    });
    NetSession::On<battle_conv_req::nt>([](NetSession*, const battle_conv_req::nt& nt) {
        if (UIatking* hud = Hud()) hud->SetConversation(1, ChatLine(nt.content));
    });
}

void EmojiPage::Build() {
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, kSortOrder);
    if (!Bg) {
        // The backdrop takes the taps around the picker and closes it.
        engine::ui::Image* dim = widgets::image(root, "Bg", {1080, 1920}, {}, kit::palette::kDim);
        dim->game_object()->add_component<engine::ui::Button>()->on_click().add_listener([this] { HidePicker(); });
        Bg = dim->game_object();
    }
    if (!mOpenPage) {
        kit::PanelOptions keep;
        // The panel must not hide itself: HidePicker does it, so that the backdrop goes away
        // together with the panel.
        keep.close_hides = false;
        kit::Panel panel = kit::panel(root, "mOpenPage", "表情", {700, 460}, {110, -560}, keep);
        panel.close->on_click().add_listener([this] { HidePicker(); });
        mOpenPage = panel.root;
        mPutPoint = widgets::rect(panel.content, "mPutPoint", {kColumns * kCell, 2 * kCell}, {0, -20});
    }
    auto display = [root](const char* name, engine::Vec2 pos) {
        engine::GameObject* d = widgets::rect(root, name, {200, 200}, pos);
        // The slot has to be the display's first child, because SlotOf looks for it at index 0.
        auto* slot = EmojiSlot::Make(d, "slot", {200, 200}, {});
        slot->ShowBox = true;
        d->set_active(false);
        return d;
    };
    if (!mShowPage) mShowPage = display("mShowPage", {-300, -560});
    if (!eShowPage) eShowPage = display("eShowPage", {300, 560});
    SetShown(mOpenPage, false);
    SetShown(Bg, false);
}

void EmojiPage::update() {
    // Time since the picker was last opened; it stops growing once it reaches kTimeCap.
    if (mTime < kTimeCap) mTime += static_cast<float>(world().clock().delta_time());
}

// The cell's place follows from the number already made, five to a row. The eighth has n = 7, so
// column 2 and row 1: x = (2 - 2) * 120 = 0 and y = 60 - 120 = -60. An id missing from the table
// adds no cell and leaves no gap.
void EmojiPage::MakeCell(int id) {
    if (!mPutPoint) return;
    if (!EmojiSD::inst || !EmojiSD::inst->find(id)) {
        engine::Log::error("EmojiPage: no emote ", id, " in the table");
        return;
    }
    const size_t n = mAllEmojis.size();
    const float x = (float(n % kColumns) - (kColumns - 1) / 2.0f) * kCell;
    const float y = kCell / 2 - float(n / kColumns) * kCell;
    EmojiSlot* cell = EmojiSlot::Make(mPutPoint, "emoji" + std::to_string(id), {kCell - 10, kCell - 10}, {x, y});
    mAllEmojis.push_back(cell);
    cell->Set(id, EmojiSlot::kAnimation);
}

// Rebuilds the grid at each call: emotes with price 0 come first, then those listed in the login
// answer.
void EmojiPage::LoginSetFiveSlots(const Protocal::login::res& answer) {
    if (mPutPoint)
        for (size_t i = mPutPoint->child_count(); i-- > 0;) world().destroy(mPutPoint->child(i));
    mAllEmojis.clear();
    HidePicker();
    if (EmojiSD::inst)
        for (const auto& r : EmojiSD::inst->records)
            if (r.price == 0) MakeCell(r.id);
    for (uint32_t id : answer.emojis) MakeCell(static_cast<int>(id));
}

void EmojiPage::AddEmoji(int id) { MakeCell(id); }

void EmojiPage::HidePicker() {
    SetShown(mOpenPage, false);
    SetShown(Bg, false);
}

void EmojiPage::OpenSelectPage() {
    // A second call closes the picker, and it does not open while the player's own emote is still
    // showing.
    if (Shown(mOpenPage) || Shown(mShowPage)) {
        HidePicker();
        return;
    }
    // The wait counts from the last opening, not from the last emote sent.
    if (mTime < kReopenSeconds) return;
    SetShown(mOpenPage, true);
    SetShown(Bg, true);
    mTime = 0;
}

EmojiSlot* EmojiPage::SlotOf(engine::GameObject* display) {
    if (!display || !display->alive() || display->child_count() == 0) return nullptr;
    return display->child(0)->get_component<EmojiSlot>();
}

void EmojiPage::Show(engine::GameObject* display, int id) {
    EmojiSlot* slot = SlotOf(display);
    // An emote the table lacks shows nothing.
    if (!slot || !EmojiSD::inst || !EmojiSD::inst->find(id)) return;
    slot->Set(id, EmojiSlot::kAnimation);
    display->set_active(true);
    // Finished routines are dropped here, so the list does not grow with each emote of a long
    // battle.
    std::erase_if(delays_, [this](const engine::RoutineHandle& h) { return !is_running(h); });
    delays_.push_back(start_routine(Delay(display, kShowSeconds, slot->mEmoji)));
}

void EmojiPage::SetMyShowPage(int id) { Show(mShowPage, id); }
void EmojiPage::SetEnemyShowPage(int id) { Show(eShowPage, id); }

engine::Routine EmojiPage::Delay(engine::GameObject* display, double seconds, engine::Handle<engine::GameObject> instance) {
    co_await engine::wait_seconds(seconds);
    // The emote may have been destroyed in the meantime; the handle then gives null and only the
    // display is hidden.
    if (engine::GameObject* o = instance.get()) world().destroy(o);
    SetShown(display, false);
}

void EmojiPage::StopEmoji() {
    // Routines are stopped before the instances are destroyed, so no leftover Delay can hide a
    // display that is used again later.
    for (const engine::RoutineHandle& h : delays_) stop_routine(h);
    delays_.clear();
    SetShown(mShowPage, false);
    // Every instance, not only the last one each display made: a second emote within 3 s leaves two.
    for (engine::GameObject* display : {mShowPage, eShowPage})
        if (EmojiSlot* slot = SlotOf(display)) slot->DestroyInstances();
}

void EmojiPage::result_nt() {
    StopEmoji();
    HidePicker();
    // StopEmoji hides only the player's display, so the enemy's is hidden here.
    SetShown(eShowPage, false);
}

// The limit counts characters, not bytes. prefix_bytes turns it into a byte length, so a character
// of several bytes is not cut in half: two characters of three bytes each end at byte 6.
std::string EmojiPage::ChatLine(const std::string& content) {
    if (engine::utf8::length(content) <= kChatLimit) return content;
    return content.substr(0, engine::utf8::prefix_bytes(content, kChatLimit));
}
