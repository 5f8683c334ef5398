#include "progression/flower_page.h"

#include "core/app/PageListen.h"
#include "core/net/Servers.h"

void flower_page::login() {
    page::listen("flower_page", {280, 282, 283, 285});
    Servers::SendMsg(281);
    Servers::SendMsg(284);
}
