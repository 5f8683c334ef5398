// A small HTTP server on loopback for the upload tests: it takes one request at a time on its own thread,
// parses a multipart form posted to "/review_upload" into its fields, and answers with the status, headers
// and body it was given (or never answers, to run a client into its timeout).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace upload_test {

// Plays the server end of an upload so that a test can look at exactly what a client sent. The
// constructor opens a listening socket and starts a thread that accepts connections one at a time,
// reads a request, splits its form with parse_form, stores the result and then sends the prepared
// answer. The test thread and the server thread share the stored request under a mutex and a stop
// flag that every wait loop polls. The destructor raises that flag and joins the thread.
struct FormField {
    std::string filename;  // empty for a text field
    std::string value;
};

struct Received {
    std::string method, path;
    std::map<std::string, FormField> fields;
};

// The fields of a multipart/form-data body with that boundary; nothing when it does not parse.
inline std::optional<std::map<std::string, FormField>> parse_form(const std::string& body, const std::string& boundary) {
    std::map<std::string, FormField> out;
    const std::string delim = "--" + boundary;
    size_t at = body.find(delim);
    if (at == std::string::npos) return std::nullopt;
    for (;;) {
        // At the top of each pass `at` stands on a delimiter. What follows it decides: two dashes
        // end the form, a line break opens another part, and anything else fails the parse.
        at += delim.size();
        if (body.compare(at, 2, "--") == 0) return out;  // the closing delimiter
        if (body.compare(at, 2, "\r\n") != 0) return std::nullopt;
        at += 2;
        const size_t head_end = body.find("\r\n\r\n", at);
        if (head_end == std::string::npos) return std::nullopt;
        const std::string head = body.substr(at, head_end - at);
        const size_t next = body.find("\r\n" + delim, head_end + 4);
        if (next == std::string::npos) return std::nullopt;
        // Returns an empty string when the key is absent or its quote is not closed. An empty name
        // rejects the whole body, while an empty filename just marks a text field.
        auto quoted = [&head](const std::string& key) -> std::string {
            const size_t k = head.find(key + "=\"");
            if (k == std::string::npos) return {};
            const size_t from = k + key.size() + 2, to = head.find('"', from);
            return to == std::string::npos ? std::string() : head.substr(from, to - from);
        };
        const std::string name = quoted("name");
        if (name.empty()) return std::nullopt;
        // The value lies between the blank line and the line break before the next delimiter: with
        // head_end 60 and next 70 it is the 6 bytes from 64.
        out[name] = {quoted("filename"), body.substr(head_end + 4, next - head_end - 4)};
        at = next + 2;
    }
}

class UploadServer {
public:
    struct Answer {
        int status = 200;
        std::string headers;  // extra header lines, each ending in "\r\n"
        std::string body;
        bool silent = false;  // never answers
    };

    // Port 0 lets the system choose a free port, which getsockname reads back. The socket listens
    // before the constructor returns, so a client may connect at once.
    explicit UploadServer(Answer answer) : answer_(std::move(answer)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 4);
        thread_ = std::thread([this] { serve(); });
    }
    ~UploadServer() {
        // The thread must be joined before the socket is closed, since it still polls that
        // descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    uint16_t port() const { return port_; }
    // Returns a copy, empty until a request has been read.
    std::optional<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stop_ even when no client comes.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            handle(c);
            ::close(c);
        }
    }
    // Reads one request (its headers, then Content-Length bytes of body) and answers it.
    void handle(int c) {
        std::string in;
        char buf[4096];
        size_t head_end = std::string::npos, want = 0;
        while (!stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, size_t(n));
            // Runs once, when the blank line has arrived, however the data was split across reads.
            // A request without a length counts as having no body.
            if (head_end == std::string::npos && (head_end = in.find("\r\n\r\n")) != std::string::npos) {
                const std::string head = lower(in.substr(0, head_end));
                const size_t k = head.find("content-length:");
                want = k == std::string::npos ? 0 : std::stoul(head.substr(k + 15));
                if (head.find("expect: 100-continue") != std::string::npos) send_all(c, "HTTP/1.1 100 Continue\r\n\r\n");
            }
            if (head_end != std::string::npos && in.size() >= head_end + 4 + want) break;
        }
        if (head_end == std::string::npos) return;
        Received r;
        const std::string request_line = in.substr(0, in.find("\r\n"));
        r.method = request_line.substr(0, request_line.find(' '));
        const size_t p0 = request_line.find(' ') + 1;
        // For "POST /review_upload HTTP/1.1" p0 is 5 and the next space is at 19, which gives the
        // 14 characters of the path.
        r.path = request_line.substr(p0, request_line.find(' ', p0) - p0);
        const std::string head = in.substr(0, head_end);
        const size_t b = head.find("boundary=");
        if (b != std::string::npos) {
            // Taken from the head in its original case, because boundaries are case-sensitive.
            const std::string boundary = head.substr(b + 9, head.find("\r\n", b) - b - 9);
            if (auto fields = parse_form(in.substr(head_end + 4, want), boundary)) r.fields = std::move(*fields);
        }
        {
            std::lock_guard lock(mutex_);
            // Stored before the answer goes out, so a client that has its answer will find the
            // request in received().
            received_ = std::move(r);
        }
        if (answer_.silent) {
            while (!stop_) ::usleep(10000);
            return;
        }
        send_all(c, "HTTP/1.1 " + std::to_string(answer_.status) + " X\r\nContent-Length: " +
                        std::to_string(answer_.body.size()) + "\r\n" + answer_.headers + "Connection: close\r\n\r\n" +
                        answer_.body);
    }
    static std::string lower(std::string s) {
        for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    }
    static void send_all(int c, const std::string& s) {
        for (size_t sent = 0; sent < s.size();) {
            const ssize_t n = ::send(c, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // peer into an error return instead of a SIGPIPE that would end the test process.
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    Answer answer_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::optional<Received> received_;
};

}  // namespace upload_test
