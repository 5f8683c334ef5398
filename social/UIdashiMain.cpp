#include "social/UIdashiMain.h"

#include "core/app/PageListen.h"
#include "core/app/Servers.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/RankMsg.h"
#include "engine/log.h"

void UIdashiMain::Init() {
    NetSession::RegisterMsg(Protocal::dashi_range::rank::id, [](NetSession*, ByteStream& body, uint32_t) {
        Protocal::dashi_range::rank rank;
        uint32_t ignored = 0;
        const int read = rank.read(body, inst ? inst->ranklist_v : ignored);
        engine::Log::info("UIdashiMain: ranking version ", rank.g_rank_version, " (", read, ")");
    });
    NetSession::RegisterMsg(Protocal::dashi_range::pre_rank::id, [](NetSession*, ByteStream& body, uint32_t) {
        Protocal::dashi_range::pre_rank rank;
        uint32_t ignored = 0;
        const int read = rank.read(body, inst ? inst->ranklist_pre_v : ignored);
        engine::Log::info("UIdashiMain: previous ranking version ", rank.g_rank_version, " (", read, ")");
    });
    page::listen("UIdashiMain", {proto::id<Protocal::dashi_time::ret>(), proto::id<Protocal::records_req>()});
    Protocal::dashi_range req;
    req.ranklist_v = ranklist_v;
    req.ranklist_pre_v = ranklist_pre_v;
    Servers::SendMsg(req);
    Servers::SendMsg<Protocal::records_req>();
    Servers::SendMsg<Protocal::dashi_time>();
}
