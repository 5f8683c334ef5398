// The whole catalogue: every id is declared, and every record crosses a real loopback session intact,
// written by the stand-in server's writers and read by the client's readers (and the other way round).
// The records' reading and writing come from the record table (fuzz/records/), made family by family.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <tuple>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/net/NetSession.h"
#include "core/protocol/AllMessages.h"
#include "core/protocol/Readers.h"
#include "engine/log.h"
#include "engine/world.h"
#include "fuzz/records/record_table.h"
#include "server/Server.h"

namespace {

using proto::Dir;

using Entry = record_table::Line;

std::vector<Entry> catalogue() { return record_table::all(); }

TEST(Catalogue, EveryIdIsDeclaredInItsDirection) {
    const std::vector<uint32_t> to_server = {
        10,  20,  22,  30,  32,  41,  46,  48,  52,  61,  79,  83,  95,  120, 122, 124, 126, 128, 130, 132,
        134, 136, 138, 198, 140, 143, 157, 144, 146, 148, 150, 152, 154, 158, 163, 166, 196, 168, 171, 173,
        176, 177, 179, 181, 183, 199, 185, 200, 187, 189, 190, 192, 194, 201, 203, 205, 207, 209, 211, 213,
        222, 223, 224, 225, 226, 320, 228, 322, 230, 232, 236, 238, 241, 242, 243, 244, 245, 246, 248, 250,
        252, 254, 256, 326, 258, 328, 262, 264, 266, 268, 270, 272, 277, 279, 281, 284, 288, 293, 295, 297,
        299, 301, 303, 305, 307, 309, 313, 315, 319, 324, 330, 334, 332, 336, 337, 338, 339, 588, 592, 593,
        595, 596};
    const std::vector<uint32_t> to_client = {
        // answers
        21,  23,  31,  33,  43,  47,  49,  53,  62,  80,  84,  96,  121, 123, 125, 127, 129, 131, 133, 135,
        137, 139, 141, 145, 147, 149, 151, 153, 155, 159, 164, 167, 169, 172, 174, 178, 180, 182, 184, 186,
        188, 191, 193, 195, 202, 204, 206, 208, 210, 212, 214, 221, 223, 162, 227, 321, 229, 323, 231, 237,
        239, 241, 243, 247, 249, 253, 255, 257, 327, 259, 329, 263, 265, 267, 269, 271, 273, 278, 280, 282,
        283, 285, 289, 294, 296, 298, 300, 302, 304, 306, 308, 310, 314, 316, 325, 331, 335, 333, 336, 337,
        588, 589, 592, 593, 595, 93,  596,
        // unrequested
        25,  26,  29,  35,  36,  37,  38,  39,  40,  50,  55,  56,  57,  58,  59,  60,  63,  64,  65,  66,
        67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  78,  81,  82,  85,  86,  87,  90,  91,  97,  106,
        142, 156, 160, 165, 170, 175, 220, 240, 251, 311, 312, 317, 318};

    std::set<std::pair<uint32_t, Dir>> declared;
    for (const auto& e : catalogue()) declared.insert({e.id, e.dir});
    for (uint32_t id : to_server) EXPECT_TRUE(declared.count({id, Dir::to_server})) << "request " << id;
    for (uint32_t id : to_client) EXPECT_TRUE(declared.count({id, Dir::to_client})) << "server message " << id;
}

// The table is made family by family, part by part: it holds every line of the catalogue, in its order,
// each with its record's functions.
TEST(Catalogue, TheTableHoldsEveryLine) {
    std::vector<std::tuple<uint32_t, std::string, Dir>> lines;
    proto::for_each_message([&](auto, uint32_t id, const char* name, Dir dir) { lines.emplace_back(id, name, dir); });
    std::vector<std::tuple<uint32_t, std::string, Dir>> table;
    for (const auto& e : catalogue()) {
        table.emplace_back(e.id, e.name, e.dir);
        EXPECT_TRUE(e.sample && e.read_write) << e.name << " (" << e.id << ")";
    }
    EXPECT_EQ(table, lines);
}

// The readers that decode messages nobody handles hold the same lines, and each reads its record's sample
// whole.
TEST(Catalogue, TheReadersHoldEveryLineAndReadTheirRecords) {
    const std::vector<Entry> table = catalogue();
    const std::vector<proto::ReaderLine>& readers = proto::readers();
    ASSERT_EQ(readers.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const proto::ReaderLine& r = readers[i];
        SCOPED_TRACE(table[i].name + " (" + std::to_string(table[i].id) + ")");
        EXPECT_EQ(std::tuple(r.id, std::string(r.name), r.dir), std::tuple(table[i].id, table[i].name, table[i].dir));
        ASSERT_TRUE(r.read);
        std::vector<uint8_t> sample = table[i].sample();
        ByteStream body(sample);
        EXPECT_NO_THROW(r.read(body));
        EXPECT_EQ(body.mSeek, body.mCapacity);
    }
}

// Ids and names come from the records: a record's line carries each of its ids under its own name.
TEST(Catalogue, LinesTakeTheirIdsAndNamesFromTheRecords) {
    struct Case {
        uint32_t id;
        Dir dir;
        const char* name;
    } cases[] = {
        {21, Dir::to_client, "Protocal.login.res"},
        {196, Dir::to_server, "Protocal.ad_dec_opentime_req"},  // the diamond economy's id
        {70, Dir::to_client, "battle_global_movespeed"},         // an alternate id
        {595, Dir::to_server, "dashimyscore"},                   // sent under another record's id
        {93, Dir::to_client, "dashimyscore.res"},
        {593, Dir::to_server, "Protocal.records_req"},           // a bodiless request of a record
        {589, Dir::to_client, "Protocal.dashi_range.pre_rank"},
        {171, Dir::to_server, "battle_server_list_req"},         // no record class: listed by hand
    };
    const auto entries = catalogue();
    for (const auto& c : cases) {
        const bool found = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.id == c.id && e.dir == c.dir && e.name == c.name;
        });
        EXPECT_TRUE(found) << c.name << " (" << c.id << ")";
    }
}

// Reads a body as the line's record, to its end, and writes the record again.
void reread(const Entry& e, ByteStream& body, std::vector<uint8_t>& out) {
    if (!e.read_write(body, out)) ADD_FAILURE() << "the body did not read";
    if (body.mSeek != body.mCapacity) ADD_FAILURE() << "the body was not read to its end";
}

// A client session connected to an in-process server on loopback.
class LoopbackPair : public testing::Test {
protected:
    void SetUp() override {
        NetSession::mMsgL.clear();
        ASSERT_TRUE(server_.listen(0));
        server_.on_accept([this](server::Connection& c) { conn_id_ = c.id(); });
        session_ = world_.create("session")->add_component<NetSession>();
        session_->SetEndPoint("127.0.0.1", server_.port());
        session_->ConnectOne();
        ASSERT_TRUE(pump_until([&] { return session_->mStat == NetSession::NetStat::allright && conn_id_ != 0; }));
    }
    void TearDown() override { NetSession::mMsgL.clear(); }

    bool pump_until(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            server_.poll();
            world_.step(1.0 / 45);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    }

    engine::World world_;
    server::Server server_;
    NetSession* session_ = nullptr;
    uint32_t conn_id_ = 0;
};

TEST_F(LoopbackPair, EveryRecordCrossesASessionIntact) {
    engine::LogCapture quiet;
    for (const auto& e : catalogue()) {
        if (e.id == NetSession::kKeepAliveId) continue;  // never dispatched
        SCOPED_TRACE(e.name + " (" + std::to_string(e.id) + ")");
        const std::vector<uint8_t> sent = e.sample();
        std::vector<uint8_t> received;
        bool got = false;
        if (e.dir == Dir::to_client) {
            NetSession::RegisterMsg(e.id, [&](NetSession*, ByteStream& body, uint32_t) {
                reread(e, body, received);
                got = true;
            });
            server::Connection* conn = server_.connection(conn_id_);
            ASSERT_NE(conn, nullptr);
            ASSERT_TRUE(server_.send(*conn, e.id, [&](ByteStream& out) {
                out.write(std::span<const uint8_t>(sent.data(), sent.size()));
            }));
        } else {
            server_.on(e.id, [&](server::Connection&, ByteStream& body, uint32_t) {
                reread(e, body, received);
                got = true;
            });
            session_->Begin_Write();
            session_->mSendBuff.write(std::span<const uint8_t>(sent.data(), sent.size()));
            session_->End_Write(static_cast<int>(e.id));
        }
        ASSERT_TRUE(pump_until([&] { return got; }));
        EXPECT_EQ(received, sent);
        NetSession::RegisterMsg(e.id, nullptr);
        if (e.dir == Dir::to_server) server_.on(e.id, nullptr);
    }
}

}  // namespace
