#include "shop/New_CumelativePay.h"

#include "core/app/PageListen.h"
#include "core/net/Servers.h"

void New_CumelativePay::Init() {
    page::listen("New_CumelativePay", {327, 329, 331});
    Servers::SendMsg(326);
}
