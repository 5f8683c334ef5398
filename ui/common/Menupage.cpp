/*
 * Builds the menu panel in code and runs its entries. A button handler typically asks the
 * registered Pages to show its page, sends a request if that page needs data, and closes the menu
 * by deactivating the object; settings and, on one channel, notices take other routes. Opening the
 * menu runs on_enable, which hides overlays and refreshes what depends on the channel. The mail
 * red dots belong to the top bar, and the menu creates one of them and switches both off.
 */
#include "ui/common/Menupage.h"

#include <algorithm>

#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/data/AccountLvl.h"
#include "core/platform/channel.h"
#include "core/protocol/RankMsg.h"
#include "engine/ui/input.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/SetPage.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"
#include "ui/kit/Kit.h"

engine::Seam<Menupage::Pages> Menupage::pages("Menupage pages (Menupage::Pages)");

using engine::GameObject;

namespace {

// Without registered Pages the page is skipped, but the calling handler still sends its request
// and closes the menu.
void show(Menupage::Entry e) {
    if (Menupage::Pages* p = Menupage::pages.get()) p->show_page(e);
}

void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

}  // namespace

void Menupage::awake() {
    engine::SingleInstance<Menupage>::awake();
    Build();
}

void Menupage::Build() {
    GameObject* root = game_object();
    if (!mGray_bg) mGray_bg = kit::make_popup(root, 38).dim->game_object();
    // The menu hangs under the top bar's menu button, at the right.
    kit::PanelOptions options;
    // The close button gets its own listener below, which deactivates the whole menu object,
    // dimmed background included.
    options.close_hides = false;
    kit::Panel panel = kit::panel(root, "panel", "更多", {540, 1150}, {250, 200}, options);
    panel.close->on_click().add_listener([this] {
        Close();
        AudioMgr::Click();
    });
    struct Made {
        engine::ui::Button** button;
        const char* name;
        const char* label;
        const char* icon;
    };
    const Made made[] = {{&DuizhanPM_btn, "DuizhanPM_btn", "对战排行", "rankings"}, {&XietongPM_btn, "XietongPM_btn", "协同排行", "coop"},
                         {&ZhiwuTV_btn, "ZhiwuTV_btn", "植物TV", "tv"},              {&ZhandouJL_btn, "ZhandouJL_btn", "战斗记录", "battlelog"},
                         {&Qiandao_btn, "Qiandao_btn", "公告", "notice"},            {&Set_btn, "Set_btn", "设置", "settings"},
                         {&mail_btn, "mail_btn", "邮件", "mail"},                    {&duihuanma_btn, "duihuanma_btn", "兑换码", "redeem"}};
    // Rows are 112 apart for buttons 100 high, leaving a gap of 12: the first sits at 355 and the
    // eighth at -429.
    float y = 355;
    for (const Made& m : made) {
        // A button that is already set is kept. After this loop the pointers are filled, which the
        // listeners below rely on.
        if (!*m.button) *m.button = kit::labelled_button(panel.root, m.name, m.label, {460, 100}, {0, y}, kit::Tone::Action, m.icon).button;
        y -= 112;
    }
    // The dot sits on the mail button but is stored in the top bar. It is created only if the bar
    // exists at this point and has none yet.
    if (UIselectbtns* bar = UIselectbtns::inst; bar && !bar->mMailSmallredPoint2)
        bar->mMailSmallredPoint2 = kit::red_point(mail_btn->game_object(), "mMailSmallredPoint2").root;
    DuizhanPM_btn->on_click().add_listener([this] { OnPvpRank(); });
    XietongPM_btn->on_click().add_listener([this] { OnPveRank(); });
    ZhiwuTV_btn->on_click().add_listener([this] { OnZhiwuTV(); });
    ZhandouJL_btn->on_click().add_listener([this] { OnCombatlog(); });
    Qiandao_btn->on_click().add_listener([this] { OnNotice(); });
    Set_btn->on_click().add_listener([this] { OnSet(); });
    mail_btn->on_click().add_listener([this] { OnMail(); });
    duihuanma_btn->on_click().add_listener([this] { OnDuihuanma(); });
    TouchDownEL::get(mGray_bg)->onClick = [this] {
        Close();
        AudioMgr::Click();
    };
}

void Menupage::Close() { game_object()->set_active(false); }

// The request carries the version of the list last received, 0 until a ranking page has written
// one.
void Menupage::OnPvpRank() {
    show(Entry::PvpRank);
    pvp_rank_req req;
    req.version = mVersionPVP;
    Servers::SendMsg(req);
    Close();
    AudioMgr::Click();
}

void Menupage::OnPveRank() {
    show(Entry::PveRank);
    pve_rank_req req;
    req.version = mVersionPVE;
    Servers::SendMsg(req);
    Close();
    AudioMgr::Click();
}

void Menupage::OnZhiwuTV() {
    show(Entry::ZhiwuTV);
    // The account level - 1, kept within the catalogue's pages 0 to 20.
    const AccountLvl::Record* level = AccountLvl::GetRecordByExp(Playerdata::Exp);
    // Level 7 gives index 6 and level 30 is cut to 20. When no level record is found, level 1 is
    // assumed, giving index 0. The request and the page get the same index.
    const int index = std::clamp((level ? level->lvl : 1) - 1, 0, kTvTopIndex);
    on_plant_tv_req req;
    req.pageidx = uint32_t(index);
    req.version = 0;
    Servers::SendMsg(req);
    if (Pages* p = pages.get()) p->tv_page_index(index);
    Close();
    AudioMgr::Click();
}

void Menupage::OnCombatlog() {
    show(Entry::Combatlog);
    Close();
    AudioMgr::Click();
}

void Menupage::OnNotice() {
    AudioMgr::Click();
    // On channel 2 the notice goes through the channel object instead of a page, and the menu
    // stays open.
    if (channel::channelId == 2) {
        if (channel::inst && channel::inst->alive()) channel::inst->gonggao();
        return;
    }
    show(Entry::Notice);
    Close();
}

void Menupage::OnSet() {
    page::show(SetPage::inst);
    Close();
    AudioMgr::Click();
}

void Menupage::OnMail() {
    Close();
    // Opening the mail clears the dot on the mail entry; the other mail dot was already cleared
    // when the menu opened.
    if (UIselectbtns* bar = UIselectbtns::inst) shown(bar->mMailSmallredPoint2, false);
    show(Entry::Mail);
}

void Menupage::OnDuihuanma() {
    show(Entry::Duihuanma);
    Close();
}

void Menupage::on_enable() {
    if (Pages* p = pages.get()) p->hide_hero_overlays();
    if (UIselectbtns* bar = UIselectbtns::inst) shown(bar->mMailSmallredPoint, false);
    // The redeem entry is hidden only when a live channel object has gift_code 1. This is
    // evaluated again at each opening, so a configuration that arrives later takes effect then.
    const bool hidden = channel::inst && channel::inst->alive() && channel::inst->cur_config.gift_code == 1;
    if (duihuanma_btn) duihuanma_btn->game_object()->set_active(!hidden);
}

void Menupage::update() {
    if (world().service<engine::ui::Input>().back_pressed()) Close();
}
