/*
 * Posts a block of bytes as a multipart form through a curl multi handle that is stepped from the
 * frame loop. Upload makes the carrying object, Begin fills a Request and takes the first step,
 * and update takes further steps until curl reports the transfer done. Both outcomes end in
 * Finish, which logs, calls the callback and destroys the object. Curl holds pointers into the
 * Request while the transfer runs, so the Request has to stay at one address until Finish drops
 * it.
 */
#include "match/FileUpload.h"

#include <curl/curl.h>

#include <mutex>

#include "core/app/Util.h"
#include "engine/log.h"
#include "engine/world.h"

using engine::Log;

namespace {

// libcurl's process-wide set-up, once.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl may hand over the body in several pieces, so each is appended. Returning any number other
// than the bytes received would make curl abort the transfer.
size_t on_body(char* data, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

// A header line: its name is kept (a status line or the blank end line has none).
size_t on_header(char* data, size_t size, size_t n, void* user) {
    const std::string_view line(data, size * n);
    // "Content-Type: text/html" keeps "Content-Type". A status line whose reason text holds a
    // colon is still turned away, because a space comes before that colon.
    if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0 &&
                                             line.substr(0, colon).find(' ') == std::string_view::npos)
        static_cast<std::vector<std::string>*>(user)->emplace_back(line.substr(0, colon));
    return size * n;
}

}  // namespace

struct FileUpload::Request {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_mime* form = nullptr;
    std::vector<uint8_t> contents;
    std::string url;
    Result result;
    std::function<void(const Result&)> done;

    // The order matters: the easy handle leaves the multi handle before it is cleaned up, and the
    // form goes only after the easy handle that uses it. Each is tested because Begin can stop
    // with some of them null.
    ~Request() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (form) curl_mime_free(form);
        if (multi) curl_multi_cleanup(multi);
    }
};

FileUpload::FileUpload() = default;
FileUpload::~FileUpload() = default;

std::string FileUpload::UrlOf(std::string_view base) {
    // A base ending in "//" loses both slashes, since kPath brings its own; an empty base gives
    // kPath alone.
    std::string url(base);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + kPath;
}

FileUpload* FileUpload::Upload(engine::World& world, std::vector<uint8_t> contents, std::string fname,
                               std::function<void(const Result&)> done) {
    engine::GameObject* object = world.create("FileUpload");
    world.keep_across_loads(object);
    FileUpload* upload = object->add_component<FileUpload>();
    // Begin can reach Finish by itself, so `done` may run before Upload has returned.
    upload->Begin(std::move(contents), std::move(fname), std::move(done));
    return upload;
}

void FileUpload::Begin(std::vector<uint8_t> contents, std::string fname, std::function<void(const Result&)> done) {
    global_init();
    request_ = std::make_unique<Request>();
    Request& r = *request_;
    r.done = std::move(done);
    r.contents = std::move(contents);
    r.url = UrlOf(BaseAddress);
    r.multi = curl_multi_init();
    r.easy = curl_easy_init();
    if (!r.multi || !r.easy) {
        Result failed;
        failed.error = "no HTTP client";
        Finish(std::move(failed));
        return;
    }
    // Taken over r.contents because the parameter was moved from above.
    const std::string md5 = Util::calc_md5(std::span<const uint8_t>(r.contents));
    r.form = curl_mime_init(r.easy);
    curl_mimepart* file = curl_mime_addpart(r.form);
    curl_mime_name(file, "upfile");
    // The length is passed because the bytes may include zeros; the digest below is text and ends
    // at its terminator.
    curl_mime_data(file, reinterpret_cast<const char*>(r.contents.data()), r.contents.size());
    curl_mime_filename(file, fname.c_str());
    curl_mime_type(file, "application/octet-stream");
    curl_mimepart* digest = curl_mime_addpart(r.form);
    curl_mime_name(digest, "md5");
    curl_mime_data(digest, md5.c_str(), CURL_ZERO_TERMINATED);

    curl_easy_setopt(r.easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(r.easy, CURLOPT_MIMEPOST, r.form);
    // This limit covers the whole transfer, connecting included.
    curl_easy_setopt(r.easy, CURLOPT_TIMEOUT, TimeoutSeconds);
    curl_easy_setopt(r.easy, CURLOPT_CONNECTTIMEOUT, TimeoutSeconds);
    // Keeps curl from using signals for its timeouts, which would act on the whole process.
    curl_easy_setopt(r.easy, CURLOPT_NOSIGNAL, 1L);
    // Only the schemes of the setting's meaning; a secure address has its certificate and host checked.
    curl_easy_setopt(r.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(r.easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(r.easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(r.easy, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(r.easy, CURLOPT_WRITEDATA, &r.result.body);
    curl_easy_setopt(r.easy, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(r.easy, CURLOPT_HEADERDATA, &r.result.header_names);
    curl_multi_add_handle(r.multi, r.easy);
    Log::info("FileUpload: ", fname, " (", r.contents.size(), " bytes, md5 ", md5, ") to ", r.url);
    update();
}

void FileUpload::update() {
    // Finish empties request_, so a later update must stop here.
    if (!request_ || finished_) return;
    Request& r = *request_;
    int running = 0;
    // Does whatever the sockets are ready for and returns without waiting.
    curl_multi_perform(r.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(r.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Moved out first, because Finish frees the Request that holds it.
        Result result = std::move(r.result);
        // A 404 or 500 also lands here, as curl was not told to fail on them; the caller has to
        // read status.
        if (msg->data.result == CURLE_OK) {
            result.sent = true;
            curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &result.status);
        } else {
            result.error = curl_easy_strerror(msg->data.result);
            result.body.clear();
        }
        Finish(std::move(result));
        return;
    }
}

void FileUpload::Finish(Result result) {
    finished_ = true;
    if (result.sent) {
        std::string names;
        for (const std::string& n : result.header_names) names += (names.empty() ? "" : ", ") + n;
        Log::info("FileUpload: status ", result.status, ", headers: ", names);
        Log::info("FileUpload: body ", result.body.substr(0, 200));
    } else {
        Log::error("FileUpload: failed: ", result.error);
    }
    // The callback is taken out before the Request goes, and the object is destroyed last, so
    // `done` runs while this component still exists.
    std::function<void(const Result&)> done = request_ ? std::move(request_->done) : nullptr;
    request_.reset();
    if (done) done(result);
    world().destroy(game_object());
}
