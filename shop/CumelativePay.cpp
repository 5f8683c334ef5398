#include "shop/CumelativePay.h"

#include "core/app/PageListen.h"
#include "core/net/Servers.h"

void CumelativePay::Init() {
    page::listen("CumelativePay", {257, 259, 273, 325});
    Servers::SendMsg(272);
}
