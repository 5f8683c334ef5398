#include "ui/common/UIselectbtns.h"

#include "core/app/Playerdata.h"
#include "core/net/Servers.h"
#include "core/protocol/ShopMsg.h"

UIselectbtns::Hooks UIselectbtns::hooks;

namespace {

void show_text(engine::ui::Text* text, const std::string& value) {
    if (text && text->alive()) text->set_text(value);
}

}  // namespace

void UIselectbtns::RefreshCoins(uint32_t a) {
    Playerdata::Coins = static_cast<int>(a);
    mCoinsShown = std::to_string(Playerdata::Coins);
    show_text(mCoins, mCoinsShown);
}

void UIselectbtns::RefreshDiamonds(int a) {
    Playerdata::Keys = a;
    mDiamondsShown = std::to_string(a);
    show_text(mDiamonds, mDiamondsShown);
}

void UIselectbtns::RefreshName(std::string_view a) {
    mNameShown = std::string(a);
    show_text(mName, mNameShown);
}

void UIselectbtns::OnLoginCmpt() {
    if (hooks.prepare_shop) hooks.prepare_shop();
    Rec_shopList();
}

void UIselectbtns::Rec_shopList() {
    shoplist_req req;
    req.version = hooks.shop_version ? hooks.shop_version() : 0;
    Servers::SendMsg(req);
}

void UIselectbtns::RefreshFightPageHero() {
    if (hooks.refresh_lobby_team) hooks.refresh_lobby_team();
}
