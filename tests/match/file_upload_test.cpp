// The replay upload: the form's fields, file name and MD5 as a loopback server parses them, and what
// the client makes of a 200, a 500, a refused connection and a server that never answers, with the
// header values (cookies) kept out of the log.
#include <gtest/gtest.h>

#include <optional>

#include "engine/log.h"
#include "engine/world.h"
#include "match/FileUpload.h"
#include "tests/match/upload_server.h"

namespace {

using upload_test::UploadServer;

// Sends real HTTP uploads to a loopback server and checks both ends: the form the server parsed
// and the Result handed back. Each test goes through upload(), which points the static BaseAddress
// at a server, starts the request and steps the world until the callback fills the result.
// BaseAddress and TimeoutSeconds are shared by the whole program, so the fixture saves them on
// construction and puts them back in TearDown.
class FileUploadTest : public testing::Test {
protected:
    void TearDown() override {
        FileUpload::BaseAddress = saved_base_;
        FileUpload::TimeoutSeconds = saved_timeout_;
    }
    // Uploads the bytes to that base address and steps the frame loop until the result came.
    FileUpload::Result upload(const std::string& base, std::vector<uint8_t> bytes, const std::string& name) {
        FileUpload::BaseAddress = base;
        std::optional<FileUpload::Result> result;
        FileUpload::Upload(world, std::move(bytes), name, [&](const FileUpload::Result& r) { result = r; });
        // Gives up after 45 * 30 = 1350 frames. With the 2 ms sleep in each that is at least 2.7
        // seconds of real time, enough for the one-second timeout the failure test sets.
        for (int frames = 0; !result && frames < 45 * 30; ++frames) {
            world.step(1.0 / 45);
            ::usleep(2000);
            ++ticks;
        }
        EXPECT_TRUE(result) << "no result";
        // One more frame passes after the result, so the uploader has had a step to leave the
        // world before a test looks through its roots.
        world.step(1.0 / 45);
        return result.value_or(FileUpload::Result{});
    }
    static std::string base_of(const UploadServer& s) { return "http://127.0.0.1:" + std::to_string(s.port()); }

    engine::LogCapture log;
    engine::World world;
    int ticks = 0;
    std::string saved_base_ = FileUpload::BaseAddress;
    long saved_timeout_ = FileUpload::TimeoutSeconds;
};

TEST_F(FileUploadTest, TheFormCarriesTheFileItsNameAndItsMd5) {
    UploadServer server({200, "Set-Cookie: session=SECRET-42\r\nX-Token: tok-9f\r\n", "stored", false});
    // The base ends in a slash here, yet the path the server sees must hold a single one.
    const auto result = upload(base_of(server) + "/", {'a', 'b', 'c'}, "1001_7");
    const auto got = server.received();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->method, "POST");
    EXPECT_EQ(got->path, "/review_upload");
    ASSERT_TRUE(got->fields.count("upfile"));
    EXPECT_EQ(got->fields.at("upfile").filename, "1001_7");
    EXPECT_EQ(got->fields.at("upfile").value, "abc");
    ASSERT_TRUE(got->fields.count("md5"));
    // The MD5 of the three bytes abc, in lower-case hex.
    EXPECT_EQ(got->fields.at("md5").value, "900150983cd24fb0d6963f7d28e17f72");

    EXPECT_TRUE(result.sent);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "stored");
    EXPECT_TRUE(log.contains("FileUpload: status 200"));
    EXPECT_TRUE(log.contains("Set-Cookie"));
    EXPECT_TRUE(log.contains("FileUpload: body stored"));
    EXPECT_FALSE(log.contains("SECRET-42")) << "header values stay out of the log";
    EXPECT_FALSE(log.contains("tok-9f"));
    // A result delivered inside Upload itself would leave ticks at 0, since the loop would not run
    // once.
    EXPECT_GT(ticks, 0) << "the frame loop ran while the request was on its way";
}

TEST_F(FileUploadTest, AFailedRequestIsReportedAsSuch) {
    struct Case {
        const char* name;
        std::optional<UploadServer::Answer> answer;  // none: nothing listens
        // True once an HTTP answer came, whatever its status: the 500 counts as sent, while the
        // refused connection and the silent server give false with status 0.
        bool sent;
        long status;
    };
    FileUpload::TimeoutSeconds = 1;
    const Case cases[] = {
        {"a 500", UploadServer::Answer{500, "", "broken", false}, true, 500},
        {"a refused connection", std::nullopt, false, 0},
        {"a server that never answers", UploadServer::Answer{200, "", "", true}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<UploadServer> server;
        std::string base = "http://127.0.0.1:1";
        if (c.answer) {
            server.emplace(*c.answer);
            base = base_of(*server);
        }
        const auto result = upload(base, {1, 2, 3, 0, 255}, "replay");
        EXPECT_EQ(result.sent, c.sent);
        EXPECT_EQ(result.status, c.status);
        if (!c.sent) {
            EXPECT_FALSE(result.error.empty());
            EXPECT_TRUE(result.body.empty());
        }
    }
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "FileUpload: failed"));
}

TEST_F(FileUploadTest, TheUploaderGoesWithItsRequest) {
    UploadServer server({200, "", "", false});
    upload(base_of(server), {7}, "x");
    for (size_t i = 0; i < world.root_count(); ++i) EXPECT_NE(world.root(i)->name(), "FileUpload");
    EXPECT_EQ(FileUpload::UrlOf("https://example.org:443/"), "https://example.org:443/review_upload");
}

}  // namespace
