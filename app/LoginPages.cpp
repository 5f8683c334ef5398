/*
 * Gives each login-stage page an object of its own under the main object, with the page's
 * component on it and its starting visibility set. Pages that are already live are skipped, so
 * Build() can run again and fills in only what is absent.
 */
#include "app/LoginPages.h"

#include "app/OpenAppstoreTip.h"
#include "app/UIChangeName.h"
#include "app/showNotice.h"
#include "match/Combatlog.h"
#include "match/Manhua.h"
#include "match/XSYD.h"
#include "progression/AchievementPage.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/DjrewardsTip.h"
#include "progression/JueseInfromation.h"
#include "progression/LvlUp_tip.h"
#include "progression/QiandaoPage.h"
#include "progression/baoxiangpage.h"
#include "shop/BuyAlert.h"
#include "shop/New_CumelativePay.h"
#include "shop/New_buy_active.h"
#include "social/ConversationPage.h"
#include "social/EmojiPage.h"
#include "social/HorseraceLamp.h"
#include "social/Notice.h"
#include "match/BuyAlert1.h"
#include "social/UIdashiShop.h"

namespace LoginPages {
namespace {

// A non-null pointer is not enough: inst may still name a destroyed page, which then counts as
// absent and is made anew.
template <typename T>
bool live(T* page) {
    return page && page->alive();
}

// Relies on T::inst naming the current page. The flag applies only to a page made here: one that
// is live but was hidden since stays hidden. The component goes on before set_active(), so a page
// that starts hidden gets it before its object is switched off.
template <typename T>
void add(engine::World& w, engine::GameObject* main, const char* name, bool shown) {
    if (live(T::inst)) return;
    engine::GameObject* object = w.create(name, main);
    object->add_component<T>();
    object->set_active(shown);
}

}  // namespace

void Build(engine::World& w, engine::GameObject* main) {
    add<UIChangeName>(w, main, "UIChangeName", false);
    add<showNotice>(w, main, "showNotice", false);
    add<OpenAppstoreTip>(w, main, "OpenAppstoreTip", false);
    add<Notice>(w, main, "Notice", false);
    add<JueseInfromation>(w, main, "JueseInfromation", false);
    add<Combatlog>(w, main, "Combatlog", false);
    add<DengjiBaoxiang>(w, main, "DengjiBaoxiang", false);
    add<DjrewardsTip>(w, main, "DjrewardsTip", false);
    add<QiandaoPage>(w, main, "QiandaoPage", false);
    add<LvlUp_tip>(w, main, "LvlUp_tip", false);
    add<AchievementPage>(w, main, "AchievementPage", false);
    add<baoxiangpage>(w, main, "baoxiangpage", false);
    add<BuyAlert>(w, main, "BuyAlert", false);
    add<New_buy_active>(w, main, "New_buy_active", false);
    add<New_CumelativePay>(w, main, "New_CumelativePay", false);
    add<HorseraceLamp>(w, main, "HorseraceLamp", true);
    add<UIdashiShop>(w, main, "UIdashiShop", false);
    add<BuyAlert1>(w, main, "BuyAlert1", false);
    add<Buy_active_alert6>(w, main, "Buy_active_alert6", false);
    add<EmojiPage>(w, main, "EmojiPage", true);  // its picker and displays hide themselves
    add<ConversationPage>(w, main, "ConversationPage", false);
    // The intro comic and the first-battle tutorial exist until a login says the tutorial is done.
    if (!Manhua::live()) w.create("Manhua", main)->add_component<Manhua>();
    // Set active like any page added with true, while the comic above keeps the visibility its
    // object was created with. Neither line asks whether the tutorial is done: a Build() after
    // they are gone makes them again.
    add<XSYD>(w, main, "XSYD", true);
}

}  // namespace LoginPages
