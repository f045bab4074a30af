// The sandbox server: a loopback peer for development and tests (docs/sandbox.md).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/sandbox/SandboxServer.h"

namespace {

void Usage() {
    std::cerr << "usage: sandbox [--port N] [--db FILE] [--data DIR] [--assets DIR] [--assets-base /PATH]\n"
                 "               [--provisioning-type N] [--no-id-token-check] [--quiet]\n"
                 "  --port defaults to 8780; --port 0 takes a free port. The port is printed.\n"
                 "  --db defaults to an in-memory database; --data to the sandbox's sample data.\n";
}

// Accepts a whole number from lo to hi, both included, and leaves `out` alone on failure.
bool ParseInt(std::string_view text, int lo, int hi, int& out) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(std::string(text), &used);
        // stoi stops at the first character it cannot use: for "80x" it returns 80 with `used` at
        // 2, and the length of 3 exposes the rest. Empty or overflowing text throws and is caught
        // below.
        if (used != text.size() || v < lo || v > hi) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    sandbox::SandboxOptions options;
    // The port the app's development settings name; --port 0 takes any free one.
    options.port = 8780;
    // The account link trusts only ID tokens of the sandbox's own ID service.
    options.checkLinkedIdTokens = true;
#ifdef SANDBOX_DEFAULT_DATA_DIR
    // Set before the arguments are read, so --data overrides it.
    options.dataDir = SANDBOX_DEFAULT_DATA_DIR;
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read the value as an
        // option. It takes whatever follows: "--port --quiet" hands "--quiet" to ParseInt, which
        // refuses it.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "sandbox: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            if (!ParseInt(value(), 0, 65535, options.port)) {
                std::cerr << "sandbox: --port takes 0 to 65535\n";
                return 2;
            }
        } else if (arg == "--db") {
            options.database = value();
        } else if (arg == "--data") {
            options.dataDir = value();
        } else if (arg == "--assets") {
            options.assetsDir = value();
        } else if (arg == "--assets-base") {
            options.assetsBase = value();
        } else if (arg == "--provisioning-type") {
            if (!ParseInt(value(), 0, 3, options.provisioningType)) {
                std::cerr << "sandbox: --provisioning-type takes 0 to 3\n";
                return 2;
            }
        } else if (arg == "--no-id-token-check") {
            options.checkLinkedIdTokens = false;
        } else if (arg == "--quiet") {
            options.logRequests = false;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "sandbox: unknown option " << arg << "\n";
            Usage();
            return 2;
        }
    }

    // Signals are taken by sigwait below, so no handler runs on a server thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask, so it must be set before the server starts any; a thread
    // without it could take the signal and end the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        sandbox::SandboxServer server(options);
        const int port = server.Start();
        // Prints the port that Start returned, because options.port may be 0.
        std::printf("sandbox listening on 127.0.0.1:%d\n", port);
        // Output to a pipe is buffered, and the wait below would hold the line back from a script
        // that needs the port.
        std::fflush(stdout);
        int received = 0;
        // Blocks the main thread until SIGINT or SIGTERM arrives, then the server is stopped in
        // the ordinary way.
        sigwait(&signals, &received);
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "sandbox: " << e.what() << "\n";
        // Failures while running exit with 1, wrong arguments with 2.
        return 1;
    }
    return 0;
}
