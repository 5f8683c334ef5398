// The nickname page, in two modes: account creation (opened by a login answer that finds no account; the
// close button is hidden) and rename (opened from the profile page; the close button shows). It proposes
// random names from the robot-name table and checks what the player types with the word filter.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class NetSession;
class ByteStream;

class UIChangeName : public engine::SingleInstance<UIChangeName> {
public:
    static constexpr size_t kNickMaxBytes = 20;
    // Stored preference of the creation time: the platform user id followed by this.
    static constexpr std::string_view kCreateTimeSuffix = "CreateRoleUTCtime";

    engine::ui::Button* btn_Close = nullptr;
    engine::ui::Button* btn_Sure = nullptr;
    engine::ui::Button* mRandname_btn = nullptr;
    engine::ui::InputField* mInputName = nullptr;
    engine::ui::Text* mTiptext = nullptr;

    const std::string english = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
    const std::array<int, 10> num = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

    // Creation mode: shows the page without its close button.
    void SetName();
    // Rename mode: shows the page with its close button.
    void ChangeNameSet();
    bool renaming() const;

    // Puts a random name into the input field (nothing without robot names).
    void RandName();
    // The remaining-length line.
    void Tips();
    // The word-filter test: fails when the filter masks a word or the text holds "*".
    static bool checkString(std::string_view c);
    // The remaining-length line of a text.
    static std::string TipsLine(std::string_view text);

    void OnClose();
    void OnSure();

    // The answer 162 to the account creation.
    static void OnCreateRes(NetSession* ns, const create_account::res& res);

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void update() override;

private:
    void build();
};
