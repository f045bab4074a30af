#pragma once

#include <string>

namespace engine {

// The desktop session bus, asked with a deadline: GLib's synchronous calls
// have none, and a bus that accepts the socket and then says nothing would
// hang the caller.
class SessionBus {
public:
    enum class Answer {
        NoBus,        // no session bus to ask (no address, no socket)
        Unreachable,  // the bus did not let us connect in time
        NoAnswer,     // connected, but the peer did not answer (absent, or an error)
        Answered,
    };

    // The bus address, or "" when there is none. Never starts a bus.
    static std::string Address();
    // Calls `method` of `interface` on `name` at `path` with no arguments,
    // within `timeoutMs` for the connection and again for the call.
    // `replySignature` (such as "(ssss)") checks the reply's type; nullptr accepts any.
    static Answer Ask(const char* name, const char* path, const char* interface, const char* method,
                      const char* replySignature, unsigned timeoutMs);
};

}  // namespace engine
