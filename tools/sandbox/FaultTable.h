#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sandbox {

// What a test asked the sandbox to do to the answers of one path.
struct Fault {
    int status = 0;                   // answer with this status instead of the route's (0: the route answers)
    int delayMs = 0;                  // wait this long before answering
    bool truncate = false;            // promise the whole body, send half of it, then drop the connection
    std::optional<std::string> body;  // the body of a status answer (default: a JSON message)
    int times = -1;                   // how many requests it applies to; -1 for all of them
    int skip = 0;                     // how many requests pass untouched before it applies
};

// Faults by exact request path. Thread-safe.
class FaultTable {
public:
    static constexpr int kMaxDelayMs = 60000;

    void Set(const std::string& path, Fault fault);
    void Clear(const std::string& path);
    void ClearAll();
    // The fault for this path, counting one use of it.
    std::optional<Fault> Take(const std::string& path);

private:
    std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace sandbox
