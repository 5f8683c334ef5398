// The guild home (gh_conversation): a header naming the guild (a tap opens the guild's page) above the
// guild chat, the world chat's bubbles on channel 11: repeats allowed, admin lines dropped, no ticker, no
// send countdown and no waiting panel. And the notice editor (gh_notice) of the guild's president.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/SocialMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "social/ChatLines.h"
#include "social/ConversationGroup.h"
#include "social/ConversationSelectRoom.h"
#include "ui/kit/Kit.h"

class NetSession;

class gh_conversation : public engine::SingleInstance<gh_conversation> {
public:
    // Header.
    engine::GameObject* mTopObj = nullptr;
    engine::ui::Button* mTopBtn = nullptr;
    engine::ui::Text* mNick = nullptr;
    engine::ui::Text* mOnlinep = nullptr;
    engine::ui::Image* bg = nullptr;
    engine::ui::Image* icon = nullptr;
    kit::RedPoint redPoint2;
    // Chat.
    engine::ui::ScrollRect* mScrollView = nullptr;
    engine::GameObject* mContent = nullptr;
    engine::ui::InputField* mWriteText = nullptr;
    engine::ui::Button* mSend = nullptr;
    engine::ui::Button* mShareGroup = nullptr;
    engine::ui::Button* mCreateRoom = nullptr;
    ConversationSelectRoom* mConversationSelectRoom = nullptr;
    std::vector<ConversationGroup*> mAllMessages;
    uint32_t roomNum = 0;

    // Registers the handler of 298.
    void Init();
    // The header from the guild login answer (shows the home, hides the list) or a creation answer.
    void Login_set(const login_guild::res& res);
    void setData(const create_guild_req::res& res);
    // The online-members line.
    void SetOnline(uint32_t n);
    void SetIcon(uint32_t iconid);
    void Send_msg();
    void Get_rt_data(const chatmsg::rec& res);
    void FunctionSet(chat::Kind type, const chatmsg::rec& rt);
    void mDestroyObjs();
    // Whether a room created now is announced here: this page and the guild page both show.
    [[nodiscard]] bool InviteShown() const;

protected:
    void awake() override;

private:
    void build();
};

class gh_notice : public engine::SingleInstance<gh_notice> {
public:
    static constexpr size_t kMaxChars = 200;

    kit::Popup popup;
    engine::ui::Button* btn_close = nullptr;
    engine::ui::Button* btn_sure = nullptr;
    engine::ui::InputField* mInput = nullptr;

    void OnSure();
    static void OnAnswer(NetSession* ns, const modify_guild_notice::res& res);

protected:
    void awake() override;
    void on_enable() override;
};
