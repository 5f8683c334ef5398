// The world chat page: the lines of the world channel as bubbles (at most 51), a line to write, the team
// share and the room creation dialog whose invitations appear in the same list; the waiting panel of an
// own invitation. Its handler of 174 takes every chat line: the guild channel goes to the guild home,
// admin lines of the world channel to the marquee. A line is drawn only when the server relays it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/SocialMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll.h"
#include "social/ChatLines.h"
#include "social/ConversationGroup.h"
#include "social/ConversationSelectRoom.h"
#include "ui/kit/Kit.h"

class NetSession;

class ConversationPage : public engine::SingleInstance<ConversationPage> {
public:
    // What the chats need of the lobby and of battle entry; filled at start-up by app/.
    class Lobby {
    public:
        // The lobby's chat ticker.
        virtual void ShowDownTips(const std::string& line) = 0;
        // The heroes on the lobby's five team cards.
        virtual std::vector<Protocal::hero_pd> Team() = 0;
        // A new room of type 0 versus or 1 co-op, through the entry dialog of that type.
        virtual void CreatRoom(int type) = 0;
        // Joins room number `room` through the entry dialog of type 0 versus or 1 co-op.
        virtual void JoinRoom(int type, uint32_t room) = 0;
        // Whether the lobby's growth-plan button shows.
        virtual bool GrowplanShown() = 0;

    protected:
        ~Lobby() = default;
    };
    static inline engine::Seam<Lobby> lobby{"chat lobby (ConversationPage::Lobby)"};

    // Where a newly created room is announced: the chat's channel, its dialog and its room number.
    struct InviteTarget {
        uint32_t channel = chatmsg::channel_world;
        ConversationSelectRoom* dialog = nullptr;
        uint32_t* roomNum = nullptr;
    };

    kit::Panel panel;
    kit::Popup popup;
    engine::ui::Button* btn_Close = nullptr;
    engine::ui::Button* btn_Send = nullptr;
    engine::ui::Button* btn_ShareGroup = nullptr;
    engine::ui::Button* btn_CreateRoom = nullptr;
    engine::ui::Button* btn_CancleWait = nullptr;
    engine::ui::ScrollRect* mScrollView = nullptr;
    engine::GameObject* mContent = nullptr;
    engine::ui::InputField* mWriteText = nullptr;
    // The waiting panel: its picture (child 0) and its text (child 1).
    engine::GameObject* WaitOhterPage = nullptr;
    engine::ui::Image* mWaitImage = nullptr;
    engine::ui::Text* mWaitText = nullptr;
    ConversationSelectRoom* mConversationSelectRoom = nullptr;
    std::vector<ConversationGroup*> mAllMessages;
    std::optional<std::string> chat_bak;
    // Seconds left of the send countdown (see SendTimeNow).
    int SendTime = 0;
    uint32_t roomNum = 0;

    // The waiting panel's own time limit, in seconds.
    static constexpr double kWaitSeconds = 600;

    // Registers the chat handlers of 174 and 175 (every login).
    void LoginRegister();
    void Send_msg();
    // A typed line from this player on a channel: an admin line or a filtered talk line; none (and the
    // empty-line refusal shown) when nothing is left to send.
    static std::optional<chatmsg> ComposeLine(const std::string& input, uint32_t channel);
    // The team share on channel contentID (0 world, 11 guild).
    static void ShareGroupMsg(uint32_t contentID);
    // One bubble of kind `type` for a received line.
    void FunctionSet(chat::Kind type, const chatmsg::rec& rt);
    // The send countdown: SetTime starts it at 10 and counts one second down at once; every further
    // second of game time takes one more, down to 0. It runs whether the page shows or not.
    void SetTime();
    [[nodiscard]] int SendTimeNow() const;
    void SetWaitPage(int type);
    // Hides the waiting panel while the page is shown; nothing otherwise.
    void CancleWaitPage();
    // Hides the waiting panel (the battle started).
    void HideWaitPage();

    // The chat a room created now is announced in: the guild home while it and the guild page show, else
    // the world chat while it shows; none otherwise.
    static std::optional<InviteTarget> Target();
    // Starts the battle of an entry answer that no shown entry dialog takes, on the main object.
    static void StartGame(NetSession* ns, Protocal::battle_enter_req::res res);

    // The handlers (public for tests).
    static void OnLine(NetSession* ns, const chatmsg::rec& line);
    static void OnRefused(NetSession* ns, const senderror& e);

    // Joins the room of an invitation when the player's account level reaches setlvl.
    static void JoinInvitation(uint32_t room, int type, int setlvl);
    // Fills a bubble of either chat from a line (the sizing, cards, title and join).
    static void FillBubble(ConversationGroup* g, chat::Kind kind, const chatmsg::rec& rt);
    // Stacks the bubbles of a list from the top, the content as high as they are.
    static void Relayout(engine::GameObject* content, const std::vector<ConversationGroup*>& bubbles);
    // Drops the oldest bubble while a list holds kMaxBubbles or more.
    static void MakeRoom(std::vector<ConversationGroup*>& bubbles);

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;

private:
    void build();
    void close();
    double send_started_ = -1;  // game time of SetTime, -1 before the first
};
