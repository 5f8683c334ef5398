// The mail page: the player's server mail as rows (title, text, unread mark, attachment mark), a detail
// view with the attachments and a claim button, a received-items page showing what a claim granted, and a
// button that deletes every mail. A new-mail notice lights the mail red points while the page is hidden.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/protocol/ProgressionMsg.h"
#include "engine/single_instance.h"
#include "progression/ProgressWidgets.h"
#include "ui/kit/Kit.h"

class Mailgroup : public engine::Component {
public:
    engine::ui::Text* mTitle = nullptr;
    engine::ui::Text* mContent = nullptr;
    engine::GameObject* mRedPoint = nullptr;
    engine::GameObject* mAffix = nullptr;
    pmail mMailmes;

    void Build();
    // A copy of the mail, its texts as sent, the marks; a tap opens the detail.
    void SetData(const pmail& mail);
    // The tap: the detail, 244, the unread mark hidden.
    void Open();
};

class MailDetail : public engine::SingleInstance<MailDetail> {
public:
    static constexpr size_t kSlotsPerLine = 4;

    kit::Panel mPanel;
    engine::ui::Text* mTitle = nullptr;
    engine::ui::Text* mContent = nullptr;
    kit::LabelButton cur_btn;
    engine::GameObject* slotBg = nullptr;
    progress::ScrollList scrollView;  // mContentPoint is scrollView.content
    std::array<progress::SpriteRef, 3> hero_type{};
    pmail pm;
    std::vector<engine::GameObject*> mSlots;

    void Build(engine::GameObject* root);
    void SetData(const pmail& mail);
    void SetSlots(const std::vector<Mail_item>& items);
};

class Mail : public engine::SingleInstance<Mail> {
public:
    static constexpr size_t kShownItems = 6;
    static constexpr float kRowHeight = 170;
    static constexpr float kRowGap = 12;

    // A new-mail notice arrived since the list was last read.
    bool mNewMail = false;
    kit::Panel mPanel;
    engine::ui::Button* mbtn_close = nullptr;
    engine::ui::Button* mbtn_clearMails = nullptr;
    progress::ScrollList mList;  // mContent is mList.content
    engine::GameObject* mEmpty = nullptr;
    engine::GameObject* rec_page = nullptr;
    engine::ui::Button* btn_rec_sure = nullptr;
    std::array<progress::ItemSlot, 3> f_heros{};
    std::array<progress::ItemSlot, 3> s_heros{};
    std::vector<engine::GameObject*> all_mails;
    MailDetail* mDetail = nullptr;
    engine::ui::Button* mbtn_Detailclose = nullptr;

    // Registers the handler of the new-mail notice 240, replacing any earlier one.
    void Init();
    // The list answer 241: rows rebuilt, the last mail at the top.
    void get_mail_list(const mail_get_list::res& res);
    // The claim answer 243.
    void OnClaim(const mail_rec::res& res);
    // Fills and shows the received-items page; every item is added to the counters.
    void readMail(const std::vector<Mail_item>& items);
    // The received-items slot of position a (none from six on).
    const progress::ItemSlot* SlotAt(size_t a) const;
    void ClearAll();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;
};
