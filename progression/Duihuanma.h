// The redeem-code page, opened from the more-menu: the player types a gift code and sends it; what the
// server grants shows on a received-items page of seven slots (three, then four) and is added to the
// player's counters.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/protocol/ProgressionMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/input_field.h"
#include "progression/ProgressWidgets.h"
#include "ui/kit/Kit.h"

class Duihuanma : public engine::SingleInstance<Duihuanma> {
public:
    static constexpr size_t kShownItems = 7;
    // The longest code the input takes, in characters.
    static constexpr int kCodeLimit = 64;

    kit::Panel mPanel;
    engine::ui::Button* btn_Close = nullptr;
    engine::ui::Button* btn_Sure = nullptr;
    engine::ui::Button* btn_rec_sure = nullptr;
    engine::ui::InputField* mInputText = nullptr;
    engine::GameObject* rec_page = nullptr;
    std::array<progress::ItemSlot, 3> f_heros{};
    std::array<progress::ItemSlot, 4> s_heros{};

    // btn_Sure: 238 with the text as typed; an empty text is refused here.
    void Send();
    // The answer 239.
    void OnAnswer(const rec_dhm::res& res);
    // Fills and shows the received-items page; every reward is added to the counters.
    void rec_rewards(const std::vector<rec_dhm::res::reward>& rewards);
    const progress::ItemSlot* SlotAt(size_t a) const;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void HideSlots();
};
