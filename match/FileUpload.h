// Sends a file (a replay) to the upload service as a multipart form: the file field "upfile" with its
// name, and "md5", its MD5 digest in 32 lower-case hex digits. The request runs without blocking the
// frame loop: the uploader's object polls it once per frame and goes away when it has finished.
//
// The service's address is one setting (scheme, host and port; plain HTTP by default); with HTTPS the
// certificates are checked. The request gives up after TimeoutSeconds. What comes back is logged as the
// status, the header names (never their values: cookies and tokens stay out of the log) and the body.
// Nothing in the game starts an upload: a developer does (td-client --upload-replay).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

class FileUpload : public engine::Component {
public:
    static constexpr const char* kPath = "/review_upload";
    // Seconds before a request that has not finished is given up.
    static inline long TimeoutSeconds = 20;
    // The service's base address: scheme, host and port.
    static inline std::string BaseAddress = "http://127.0.0.1:30007";

    struct Result {
        bool sent = false;  // an HTTP answer came (whatever its status)
        long status = 0;
        std::vector<std::string> header_names;
        std::string body;
        std::string error;  // the transport's failure, when not sent
    };

    // Starts an upload of contents as fname to BaseAddress + kPath: an object "FileUpload" that survives
    // scene loads carries it; `done` hears the result on the main thread before the object goes.
    static FileUpload* Upload(engine::World& world, std::vector<uint8_t> contents, std::string fname,
                              std::function<void(const Result&)> done = {});

    // The URL of an upload to base (a trailing "/" of base dropped).
    [[nodiscard]] static std::string UrlOf(std::string_view base);
    [[nodiscard]] bool finished() const { return finished_; }

    FileUpload();
    ~FileUpload() override;

protected:
    void update() override;

private:
    struct Request;
    void Begin(std::vector<uint8_t> contents, std::string fname, std::function<void(const Result&)> done);
    void Finish(Result result);

    std::unique_ptr<Request> request_;
    bool finished_ = false;
};
