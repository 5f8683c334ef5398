// One chat bubble (the world and guild chats alike): what it shows and its join button. Bubbles are built
// by Make, one look per kind (chat::Kind): own bubbles at the right, others' at the left with a head icon
// and the sender's name. Every text is plain: nothing a player writes is read as markup.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "social/ChatLines.h"

class UIHeroSlot;

class ConversationGroup : public engine::Component {
public:
    // The join of an invitation: the room, 0 versus or 1 co-op, the lowest account level.
    using Join = std::function<void(uint32_t room, int type, int setlvl)>;

    static constexpr float kWidth = 960;

    chat::Kind kind = chat::none;
    engine::ui::Image* mBg = nullptr;          // the bubble's background (the talk text's parent)
    engine::ui::Text* mTitle_text = nullptr;   // invitations
    engine::ui::Text* mWin_text = nullptr;     // the crit text of shares and invitations
    engine::ui::Text* mTalk_text = nullptr;    // talk lines and the invitation's words
    engine::ui::Text* mNmae = nullptr;         // others' bubbles
    engine::ui::Text* mSetLvl = nullptr;       // invitations
    engine::ui::Image* mHeadimage = nullptr;   // others' bubbles
    engine::ui::Image* mHeadBg = nullptr;      // others' bubbles
    engine::ui::Text* mHeadLvl = nullptr;      // the level number on the head icon
    engine::ui::Button* btn_join = nullptr;    // others' invitations
    std::vector<UIHeroSlot*> Slots;            // shares and invitations: five cards

    // The room, type and level the join button was registered with.
    uint32_t mJoinRoom = 0;
    int mJoinType = 0;
    int mJoinLvl = 0;

    // Builds a bubble of the kind under parent (its height depends on the kind).
    static ConversationGroup* Make(engine::GameObject* parent, std::string name, chat::Kind kind);
    // The bubble's height in the list.
    [[nodiscard]] float height() const;

    void SetTitle(const std::string& t);
    void SetWinText(const std::string& t);
    void SetTalk(const std::string& t);
    void Setname(const std::string& t);
    // Each card shows its hero (an empty card for none); a line without heroes hides the cards.
    void SetSlot(const std::optional<std::vector<std::optional<Protocal::hero_pd>>>& heros);
    void SetLevel(int n);
    // Head icon of account level a (the last icon past the end; the first below 1), and the frame.
    void SetHeadImage(int a, const std::string& name);
    void SetJoinRoomRegister(uint32_t numroom, int type, int setlvl, Join join);
    // Sizes the talk text and its bubble from the text's preferred width.
    void SizeTalk();
    void PlayAni() {}

private:
    Join join_;
};
