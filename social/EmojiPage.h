// The in-battle emote page.
#pragma once

#include <cstdint>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

class EmojiPage : public engine::SingleInstance<EmojiPage> {
public:
    // The emote select panel (set in the scene).
    engine::GameObject* mOpenPage = nullptr;

    // The emotes of the slots: every free emote of the emote table, then those the player bought.
    std::vector<uint32_t> mSlots;

    // Registers the handlers of the chat answers: 96 (the own line, echoed) and 97 (the partner's line),
    // which put the lines into the HUD's chat.
    void awake() override;

    void LoginSetFiveSlots(const Protocal::login::res& answer);
    // The HUD's emote button: hides a shown select panel, else shows it.
    void OpenSelectPage();
    // The battle ended: the select panel is hidden.
    void result_nt();
};
