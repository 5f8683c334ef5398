/*
 * Shows the mail list, the detail of one mail and the items a claim granted. A list answer
 * rebuilds the rows; tapping a row fills the shared detail view from the row's own copy and tells
 * the server the mail was read. The detail's button sends the claim, and an accepted answer adds
 * the items, shows them and asks for the list again. Mail state thus comes from the server: stat 0
 * counts as unread, while 2 and 3 hide the attachment mark and grey the detail.
 */
#include "progression/Mail.h"

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UISlotQuality.h"
#include "progression/RecRewards.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

bool has_items(const pmail& m) { return !m.items.empty(); }

// Null for sid 0, a missing table or an unknown hero, so callers need a fallback picture.
const HeroSD_Record* hero_record(uint32_t sid) {
    HeroSD* table = HeroSD::inst;
    return table && sid != 0 ? table->find(int(sid)) : nullptr;
}

// Accepts null and skips objects already in the wanted state, so no needless activation is
// triggered.
void set_shown(GameObject* o, bool on) {
    if (o && o->active_self() != on) o->set_active(on);
}

}  // namespace

// ---- a row ----

void Mailgroup::Build() {
    kit::ListRow row = kit::list_row(game_object(), "row", {940, Mail::kRowHeight}, {}, "", "mail");
    mTitle = row.title;
    mContent = row.detail;
    // Title and text are shown as the server sent them, so a language component found on either
    // label is switched off.
    for (engine::ui::Text* t : {mTitle, mContent})
        if (ModifyLanguage* lg = ModifyLanguage::get(t->game_object())) lg->set_enabled(false);
    mAffix = widgets::image(row.trailing, "mAffix", {80, 80})->game_object();
    mAffix->get_component<engine::ui::Image>()->set_sprite(progress::picture(game_object(), kit::icon_path("gift")));
    mRedPoint = kit::red_point(row.icon ? row.icon->game_object() : row.root, "mRedPoint", 34).root;
    TouchDownEL::get(row.root)->onClick = [this] { Open(); };
}

void Mailgroup::SetData(const pmail& mail) {
    // The row needs its own copy because Open() reads it long after the list answer has been
    // handled.
    mMailmes = mail;
    mTitle->set_text(mail.title);
    mContent->set_text(mail.content);
    set_shown(mRedPoint, mail.stat == 0);
    // The mark stays for stat 0 and 1; the two values excluded here are the ones that grey the
    // claim button in MailDetail::SetData().
    set_shown(mAffix, has_items(mail) && mail.stat != 2 && mail.stat != 3);
}

void Mailgroup::Open() {
    // The detail opens at once from the stored copy, without waiting for the server to answer the
    // read request.
    if (MailDetail* detail = MailDetail::inst) detail->SetData(mMailmes);
    mail_read req;
    req.mail_id = mMailmes.id;
    req.rewards = has_items(mMailmes) ? 1 : 0;
    Servers::SendMsg(req);
    // Only the mark changes here; the stored stat keeps its value until the next list rebuilds the
    // row.
    set_shown(mRedPoint, false);
}

// ---- the detail ----

void MailDetail::Build(GameObject* root) {
    kit::make_popup(root, 36);
    mPanel = kit::panel(root, "panel", "邮件详情", {940, 1240}, {}, {.close_hides = false});
    mTitle = kit::label(mPanel.content, "mTitle", "", {820, 70}, {0, 470}, kit::kBodySize, false);
    mTitle->set_color(kit::palette::kInk);
    mContent = kit::label(mPanel.content, "mContent", "", {820, 320}, {0, 250}, kit::kSmallSize, false);
    mContent->set_color(kit::palette::kInk);
    mContent->set_alignment(engine::ui::Alignment::UpperLeft);
    slotBg = widgets::image(mPanel.content, "slotBg", {860, 480}, {0, -150})->game_object();
    slotBg->get_component<engine::ui::Image>()->set_sprite(progress::picture(root, kit::pictures::kRow));
    scrollView = progress::scroll_list(slotBg, "scrollView", {840, 460});
    cur_btn = kit::labelled_button(mPanel.content, "cur_btn", "领取", {360, 110}, {0, -480}, kit::Tone::Reward, "gift");
    // Reads pm at the press, so this one listener serves whichever mail SetData() stored last.
    cur_btn.button->on_click().add_listener([this] {
        mail_rec req;
        req.mail_id = pm.id;
        Servers::SendMsg(req);
    });
    for (size_t i = 0; i < hero_type.size(); ++i)
        hero_type[i] = progress::picture(root, "HeroSlotType/zhiye_0" + std::to_string(i + 1));
}

void MailDetail::SetData(const pmail& mail) {
    // The view is reused for every mail, so the previous mail's slots must go before new ones are
    // made.
    for (GameObject* o : mSlots) world().destroy(o);
    mSlots.clear();
    mTitle->set_text(mail.title);
    mContent->set_text(mail.content);
    pm = mail;
    const bool items = has_items(mail);
    set_shown(slotBg, items);
    set_shown(cur_btn.button->game_object(), items);
    // Has to come before the greying below, which walks the slots made here.
    if (items) SetSlots(mail.items);
    // Clears the grey a previously shown mail may have left on the shared button.
    if (mail.stat == 0 || mail.stat == 1) progress::grey(cur_btn.background, false);
    if (mail.stat == 2 || mail.stat == 3) {
        progress::grey(cur_btn.background, true);
        for (GameObject* s : mSlots) {
            progress::grey(s->get_component<engine::ui::Image>(), true);
            // Child 0 is the icon because SetSlots() creates it first; another creation order
            // there would grey the wrong picture.
            if (s->child_count() > 0) progress::grey(s->child(0)->get_component<engine::ui::Image>(), true);
        }
    }
    page::show(this);
    progress::scroll_to_top(scrollView);
}

void MailDetail::SetSlots(const std::vector<Mail_item>& items) {
    const float w = 190, h = 220;
    for (size_t i = 0; i < items.size(); ++i) {
        const Mail_item& item = items[i];
        const float x = -float(kSlotsPerLine - 1) * w / 2 + float(i % kSlotsPerLine) * (w + 10);
        const float y = 460.0f / 2 - h / 2 - 10 - float(i / kSlotsPerLine) * (h + 10);
        engine::ui::Image* frame = widgets::image(scrollView.content, "slot" + std::to_string(i), {w, h}, {x, y});
        frame->set_sprite(progress::picture(frame->game_object(), "ui/common/frame"));
        GameObject* slot = frame->game_object();
        engine::ui::Image* icon = widgets::image(slot, "icon", {120, 120}, {0, 20});
        engine::ui::Image* kind = widgets::image(slot, "type", {48, 48}, {-60, 75});
        engine::ui::Text* count = kit::label(slot, "count", "", {180, 44}, {0, -80}, kit::kSmallSize, false);
        count->set_color(kit::palette::kInk);
        UISlotQuality* quality = UISlotQuality::inst;
        // Coins, keys and master coins: they take the frame of quality 1 and have no hero kind to
        // mark.
        const bool resource = item.type == 1 || item.type == 2 || item.type == 5;
        if (resource) {
            // When there is no quality sprite, the plain frame set above stays.
            if (quality && quality->SetQualitySlot(1)) frame->set_sprite(quality->SetQualitySlot(1));
            kind->game_object()->set_active(false);
            count->set_text(std::to_string(item.count));
            icon->set_sprite(item.type == 1 ? progress::coin_sprite() : item.type == 2 ? progress::key_sprite() : progress::dashi_sprite());
        } else if (item.type == 3) {
            if (item.hero_sid == 0) Log::error("MailDetail: a hero attachment without a hero");
            count->set_text(std::to_string(item.count));
            if (const HeroSD_Record* hero = hero_record(item.hero_sid)) {
                icon->set_sprite(progress::picture(slot, hero->icon));
                if (quality && quality->SetQualitySlot(hero->quality)) frame->set_sprite(quality->SetQualitySlot(hero->quality));
                // The range check keeps the index inside the three pictures of hero_type; slotType
                // counts from 1.
                if (hero->slotType >= 1 && hero->slotType <= 3) kind->set_sprite(hero_type[size_t(hero->slotType - 1)]);
            } else {
                // No such hero: the plain card picture, never an empty slot.
                icon->set_sprite(progress::picture(slot, "ui/rewards/cards"));
                kind->game_object()->set_active(false);
            }
        } else {
            // An unknown type still takes up its slot, as a bare frame without a count.
            icon->game_object()->set_active(false);
            kind->game_object()->set_active(false);
        }
        mSlots.push_back(slot);
    }
    auto* rt = scrollView.content->get_component<engine::ui::RectTransform>();
    // Rounds up to whole lines: 9 items need 3 lines and a height of 700. The height never falls
    // below the 460 of the view, which 4 items with 240 would not fill.
    const size_t lines = (items.size() + kSlotsPerLine - 1) / kSlotsPerLine;
    rt->set_size_delta({rt->size_delta().x, std::max(460.0f, float(lines) * (h + 10) + 10)});
}

// ---- the page ----

void Mail::Init() {
    // The handler goes through inst and captures nothing, so it stays valid when the page is
    // destroyed or replaced. An open page reloads its list; a hidden one just lights the red
    // point.
    NetSession::On<new_mail_nt>([](NetSession*, const new_mail_nt&) {
        Log::info("有新邮件通知");
        if (!inst) return;
        inst->mNewMail = true;
        if (!page::shown(inst)) {
            if (UIselectbtns* bar = UIselectbtns::inst) bar->RecNewMail();
        } else {
            Servers::SendMsg<mail_get_list>();
        }
    });
}

void Mail::awake() {
    engine::SingleInstance<Mail>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 34);
    mPanel = kit::panel(root, "panel", "邮件", {1000, 1560}, {0, -20}, {.close_hides = false});
    mbtn_close = mPanel.close;
    mbtn_close->on_click().add_listener([this] { page::hide(this); });
    mList = progress::scroll_list(mPanel.content, "mContent", {960, 1230}, {0, 70});
    mEmpty = kit::label(mPanel.content, "empty", "暂无邮件", {700, 80}, {0, 300})->game_object();
    mbtn_clearMails = kit::labelled_button(mPanel.content, "mbtn_clearMails", "全部删除", {380, 110}, {0, -640},
                                           kit::Tone::Info).button;
    mbtn_clearMails->on_click().add_listener([this] { ClearAll(); });

    GameObject* detail = widgets::rect(root, "MailDetail", {1080, 1920});
    mDetail = detail->add_component<MailDetail>();
    mDetail->Build(detail);
    mbtn_Detailclose = mDetail->mPanel.close;
    mbtn_Detailclose->on_click().add_listener([this] { page::hide(mDetail); });
    detail->set_active(false);

    rec_page = widgets::rect(root, "rec_page", {1080, 1920});
    kit::make_popup(rec_page, 38);
    // This panel has no close button of its own; the player leaves by the confirm button or the
    // back key.
    kit::Panel rec = kit::panel(rec_page, "panel", "获得物品", {900, 1000}, {}, {.closable = false});
    for (size_t i = 0; i < 3; ++i) {
        f_heros[i] = progress::item_slot(rec.content, "f" + std::to_string(i), {-230.0f + 230.0f * float(i), 210});
        s_heros[i] = progress::item_slot(rec.content, "s" + std::to_string(i), {-230.0f + 230.0f * float(i), -110});
    }
    btn_rec_sure = kit::labelled_button(rec.content, "btn_rec_sure", "确定", {300, 110}, {0, -360}).button;
    btn_rec_sure->on_click().add_listener([this] { rec_page->set_active(false); });
    rec_page->set_active(false);

    NetSession::On<mail_get_list::res>([](NetSession*, const mail_get_list::res& res) {
        if (inst) inst->get_mail_list(res);
    });
    NetSession::On<mail_rec::res>([](NetSession*, const mail_rec::res& res) {
        if (inst) inst->OnClaim(res);
    });
}

void Mail::on_enable() {
    // Reopening starts at the bare list, whichever sub-view was open when the page was left. Both
    // sub-views are made in awake(), which must have run.
    rec_page->set_active(false);
    page::hide(mDetail);
    Servers::SendMsg<mail_get_list>();
    GameMain::mSecPage = true;
}

void Mail::on_disable() {
    GameMain::mSecPage = false;
    for (auto* line : {&f_heros, &s_heros})
        for (const auto& s : *line) s.show(false);
}

void Mail::update() {
    // One press closes one layer, innermost first: received items, then the detail, then the page
    // itself. Testing the page first would skip the open sub-views.
    if (!world().service<engine::ui::Input>().back_pressed()) return;
    if (rec_page->active_self()) rec_page->set_active(false);
    else if (page::shown(mDetail)) page::hide(mDetail);
    else page::hide(this);
}

void Mail::get_mail_list(const mail_get_list::res& res) {
    // Rows are not matched with the new list; all are destroyed and made again, so nothing may
    // keep a pointer to a row across an answer.
    for (GameObject* o : all_mails) world().destroy(o);
    all_mails.clear();
    mNewMail = false;
    for (auto it = res.mails.rbegin(); it != res.mails.rend(); ++it) {
        GameObject* row = widgets::rect(mList.content, "mail" + std::to_string(it->id), {940, kRowHeight});
        auto* group = row->add_component<Mailgroup>();
        group->Build();
        group->SetData(*it);
        all_mails.push_back(row);
    }
    set_shown(mEmpty, all_mails.empty());
    progress::stack_rows(mList, kRowHeight, kRowGap);
    // An answer can arrive while the page is hidden; an unread mail in it then lights the red
    // point, just as a new-mail notice does.
    if (!page::shown(this)) {
        const bool unread = std::any_of(res.mails.begin(), res.mails.end(), [](const pmail& m) { return m.stat == 0; });
        if (unread)
            if (UIselectbtns* bar = UIselectbtns::inst) bar->RecNewMail();
    }
}

void Mail::OnClaim(const mail_rec::res& res) {
    Log::info("领取邮件");
    if (res.error == 1) progress::toast("没有邮件");
    else if (res.error == 2) progress::toast("邮件已读取");
    // Any other error code also ends here, without a toast, so a refused claim adds nothing.
    if (res.error != 0) return;
    readMail(res.get_items);
    // The fresh list replaces the rows' copies, which still carry the stat from before the claim.
    Servers::SendMsg<mail_get_list>();
}

const progress::ItemSlot* Mail::SlotAt(size_t a) const {
    if (a < 3) return &f_heros[a];
    // Positions 3 to 5 are the second line: a = 4 gives s_heros[1].
    if (a < kShownItems) return &s_heros[a - 3];
    return nullptr;
}

void Mail::readMail(const std::vector<Mail_item>& items) {
    for (auto* line : {&f_heros, &s_heros})
        for (const auto& s : *line) s.show(false);
    // Every item the server granted is added; the first six are shown.
    if (items.size() > kShownItems) Log::error("Mail: ", items.size(), " items, ", kShownItems, " shown");
    for (size_t a = 0; a < items.size(); ++a) {
        const Mail_item& item = items[a];
        // A skipped entry still uses up its position: with types 1, 0, 3 the first and third slots
        // are filled and the second stays hidden.
        if (item.type == 0) continue;
        using progress::Gain;
        // Every type other than 1, 2 and 5 is received as a hero, with hero_sid naming which one.
        const Gain gain = item.type == 1 ? Gain::coins : item.type == 2 ? Gain::keys : item.type == 5 ? Gain::master_coins : Gain::hero;
        // From the seventh item on SlotAt() gives null: the item is still received, but has no
        // slot to appear in.
        progress::receive_item(SlotAt(a), gain, item.count, item.hero_sid);
    }
    rec_page->set_active(true);
    // With the detail gone, confirming the received items leads back to the list and not to the
    // mail just claimed.
    page::hide(mDetail);
}

void Mail::ClearAll() {
    // The delete goes first; a list requested before it would still contain the deleted mails.
    Servers::SendMsg<mail_clear_all>();
    Servers::SendMsg<mail_get_list>();
}
