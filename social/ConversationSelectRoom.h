// The room creation dialog of a chat (the world chat and the guild home each own one): versus or co-op,
// then the lowest account level (1..20) and a few words; its send button asks battle entry for a room,
// which is announced in the chat that owns the dialog.
#pragma once

#include <functional>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/kit/Kit.h"

class ConversationSelectRoom : public engine::Component {
public:
    static constexpr int kMinLvl = 1;
    static constexpr int kMaxLvl = 20;

    engine::ui::Button* btn_Close = nullptr;
    engine::ui::Button* btn_Duizhan = nullptr;
    engine::ui::Button* btn_Xietong = nullptr;
    engine::GameObject* SetLvlPage = nullptr;
    engine::ui::Button* btn_left = nullptr;
    engine::ui::Button* btn_right = nullptr;
    engine::ui::Button* btn_close = nullptr;
    engine::ui::Button* btn_send = nullptr;
    engine::ui::Image* left_icon = nullptr;
    engine::ui::Text* left_name = nullptr;
    engine::ui::Text* Lvl_text = nullptr;
    engine::ui::InputField* InputText = nullptr;
    int Setlvl = kMinLvl;
    int curType = 0;
    kit::Popup popup;

    // Asks battle entry for a room of type 0 versus or 1 co-op.
    std::function<void(int type)> create_room;

    // Builds the dialog (hidden) under parent.
    static ConversationSelectRoom* Make(engine::GameObject* parent, std::string name, int sort_order);

    // Shows the dialog above opener: words emptied, the second step hidden.
    void Open(const engine::GameObject* opener);
    void OpenLvlPage(int type);
    // One level down (not below 1) or up (not above 20).
    void StepLvl(bool up);
    [[nodiscard]] std::string Words() const { return InputText ? InputText->text() : std::string(); }

protected:
    void on_enable() override;
};
