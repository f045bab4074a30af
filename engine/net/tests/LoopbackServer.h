/*
 * Runs a small HTTP server inside the test process, so client tests need no outside network. The
 * constructor sets up the routes, binds a free port and starts the listening thread; the
 * destructor undoes this in an order that cannot hang on a parked request. Some routes echo what
 * they receive as JSON, others misbehave on purpose. /slow works with Release and WaitForSlow
 * through one mutex and two condition variables, which lets a test act while a request is known to
 * be in flight.
 */
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace engine::net::testsupport {

inline std::string Hex(const std::string& bytes) {
    static constexpr char k[] = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: where char is signed, a byte of 0x80 or more would give a
    // negative index. 0x1f becomes "1f".
    for (unsigned char c : bytes) {
        out.push_back(k[c >> 4]);
        out.push_back(k[c & 15]);
    }
    return out;
}

// The bytes /file serves: long enough for several progress steps.
inline std::string FileContent() {
    std::string s;
    // 31 is odd, so the low byte runs through all 256 values before repeating (0, 31, 62, ... and
    // 279 wraps to 23). Zero bytes and high bytes therefore both occur, which shows up text-mode
    // or C-string handling.
    for (int i = 0; i < 256 * 1024; ++i) s.push_back(static_cast<char>((i * 31) & 0xff));
    return s;
}

// A cpp-httplib server on 127.0.0.1 and a free port, with the routes the tests talk to.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json headers = nlohmann::json::object();
            // Request headers may repeat a name; assigning by key keeps the last one seen.
            for (const auto& [k, v] : req.headers) headers[k] = v;
            res.set_header("X-Reply", "yes");
            res.set_header("Set-Cookie", "a=1");
            // set_header adds rather than replaces, so the reply carries two Set-Cookie lines.
            res.set_header("Set-Cookie", "b=2");
            res.set_content(headers.dump(), "application/json");
        });
        auto echoBody = [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json out;
            out["method"] = req.method;
            out["content_type"] = req.get_header_value("Content-Type");
            // Bodies go out as hex because they may not be valid UTF-8, which dump() would refuse
            // by throwing.
            out["body"] = Hex(req.body);
            nlohmann::json params = nlohmann::json::array();
            // params is an array, so each entry becomes a [key, value] pair, and repeated keys
            // survive where an object would merge them.
            for (const auto& [k, v] : req.params) params.push_back({k, v});
            out["params"] = params;
            nlohmann::json files = nlohmann::json::array();
            for (const auto& [k, f] : req.files) {
                files.push_back({{"name", f.name},
                                 {"content", Hex(f.content)},
                                 {"filename", f.filename},
                                 {"content_type", f.content_type}});
            }
            out["files"] = files;
            res.set_content(out.dump(), "application/json");
        };
        server_.Post("/body", echoBody);
        server_.Delete("/body", echoBody);
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The pattern admits only digits, so stoi has a number to read: /status/404 answers
            // 404 with the body "status 404".
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        server_.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(FileContent(), "application/octet-stream");
        });
        server_.Get("/redirect",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/status/200"); });
        // Promises 1000 bytes, sends 400, then drops the connection.
        server_.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call, at offset 0, writes 400 bytes. The next
                                         // comes with offset 400, and returning false ends the
                                         // reply short of the promised 1000.
                                         if (offset > 0) return false;
                                         sink.write(std::string(400, 'x').data(), 400);
                                         return true;
                                     });
        });
        // Answers only when released (or after a while), for timeouts, cancels and owners.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++slowArrived_;
            arrivedCv_.notify_all();
            // Waiting gives up the mutex, so further /slow requests can arrive and be counted
            // while this one is parked. released_ is never reset, so requests after a release do
            // not wait.
            releaseCv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
            res.set_content("slow answer", "text/plain");
        });
        // Binding happens before the thread starts, so the port is known and connections can
        // already queue when the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LoopbackServer() {
        // Must come before stop and join: a handler still parked in /slow would hold up the join
        // until its wait ran out.
        Release();
        server_.stop();
        thread_.join();
    }

    // The path must begin with '/', since it is appended directly to the port.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        releaseCv_.notify_all();
    }
    // Waits (bounded) until `n` requests reached /slow.
    bool WaitForSlow(int n) {
        std::unique_lock lock(mutex_);
        return arrivedCv_.wait_for(lock, std::chrono::seconds(5), [&] { return slowArrived_ >= n; });
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Guards released_ and slowArrived_, which server threads and the test thread share.
    std::mutex mutex_;
    std::condition_variable releaseCv_, arrivedCv_;
    bool released_ = false;
    int slowArrived_ = 0;
};

// A port on 127.0.0.1 where nothing listens: bound once to find it free, then closed.
inline int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still zero, which asks the system to pick a free one; getsockname then
    // reads back the choice.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace engine::net::testsupport
