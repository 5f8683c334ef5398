// The in-battle emote page: the emote picker (a cell per free emote and per emote the player owns), the
// two emote displays (own and the opponent's, each showing an emote for 3 s) and the battle's emote and
// chat-line answers (80/81, 96/97). The HUD's emote button opens the picker; the battle's end clears it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "engine/routine.h"
#include "engine/single_instance.h"
#include "social/EmojiSlot.h"

class EmojiPage : public engine::SingleInstance<EmojiPage> {
public:
    static constexpr double kShowSeconds = 3;
    static constexpr double kReopenSeconds = 1;
    static constexpr double kTimeCap = 2;
    // The longest chat line shown, in characters; a longer one is cut.
    static constexpr size_t kChatLimit = 60;

    // The picker, its backdrop, the own and the opponent's display (each with an EmojiSlot as child 0),
    // the picker's cell container and every cell made since the last rebuild.
    engine::GameObject* mOpenPage = nullptr;
    engine::GameObject* Bg = nullptr;
    engine::GameObject* mShowPage = nullptr;
    engine::GameObject* eShowPage = nullptr;
    engine::GameObject* mPutPoint = nullptr;
    std::vector<EmojiSlot*> mAllEmojis;
    // Seconds since the picker last opened, counted up to 2 (100 at first, so that it opens at once).
    float mTime = 100;

    // Registers 80, 81, 96 and 97 and builds the picker and the displays.
    void awake() override;

    // After every login: the cells anew, one per free emote in table order, then one per owned emote
    // (an id the emote table lacks gets none).
    void LoginSetFiveSlots(const Protocal::login::res& answer);
    // An emote just bought gets its cell.
    void AddEmoji(int id);
    // The HUD's emote button: a shown picker or own display closes the picker; else, 1 s after the last
    // opening, the picker opens.
    void OpenSelectPage();
    // The battle ended: every display and the picker are cleared.
    void result_nt();

    void SetMyShowPage(int id);
    void SetEnemyShowPage(int id);
    // Stops every waiting display, hides the own display and destroys every emote instance of both.
    void StopEmoji();
    // Hides the picker and its backdrop.
    void HidePicker();
    // Waits seconds, then destroys instance and hides display.
    engine::Routine Delay(engine::GameObject* display, double seconds, engine::Handle<engine::GameObject> instance);

    // A chat line as the battle chat shows it: at most kChatLimit characters.
    [[nodiscard]] static std::string ChatLine(const std::string& content);

protected:
    void update() override;

private:
    void Build();
    void MakeCell(int id);
    void Show(engine::GameObject* display, int id);
    static EmojiSlot* SlotOf(engine::GameObject* display);

    std::vector<engine::RoutineHandle> delays_;
};
