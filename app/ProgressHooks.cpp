#include "app/ProgressHooks.h"

#include "match/UIfightmainpage.h"
#include "progression/DengjiBaoxiang.h"
#include "ui/common/UIselectbtns.h"

namespace ProgressHooks {

namespace {

class RoadLobby final : public DengjiBaoxiang::Lobby {
public:
    void show_lobby() override {
        page::show(UIselectbtns::inst);
        page::show(UIfightmainpage::inst);
    }
    void remind() override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->setAlerttip();
    }
};

}  // namespace

void Connect() {
    static RoadLobby road;
    DengjiBaoxiang::lobby.fill(road);
}

}  // namespace ProgressHooks
