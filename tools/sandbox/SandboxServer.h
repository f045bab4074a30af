#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/sandbox/FaultTable.h"
#include "tools/sandbox/IdentityProvider.h"
#include "tools/sandbox/UserStore.h"

namespace sandbox {

struct SandboxOptions {
    int port = 0;                        // 0: any free port
    std::string database = ":memory:";   // SQLite file of users, tokens and sessions
    std::filesystem::path dataDir;       // news.json, Provisioning/<key>.json (both optional)
    std::filesystem::path assetsDir;     // a static tree to serve; empty: none
    std::string assetsBase = "/assets";  // where the tree appears in the URL space
    int provisioningType = 0;            // of the provisioning record made when no file is given
    bool logRequests = true;             // one line per request on stderr (method, path, status)
    IdpOptions idp;                      // the stand-in ID service under idp.basePath
    // The account-link request checks the ID token against the sandbox's own ID service (RS256
    // with its key, issuer, audience, expiry) and takes the subject from it. Off, any token whose
    // user_info or payload names a subject is taken, for tests of the API client alone.
    bool checkLinkedIdTokens = false;
};

// A request as the sandbox received it, for tests that check what the app sent.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::map<std::string, std::string> form;     // multipart and URL-encoded fields
};

// The development and test peer of the app: the provisioning file, the server API and a static
// asset tree, on 127.0.0.1 only. See docs/sandbox.md.
class SandboxServer {
public:
    explicit SandboxServer(SandboxOptions options);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Binds to 127.0.0.1 and serves on a thread of its own. Returns the port; throws
    // std::runtime_error when the port cannot be bound.
    int Start();
    // Blocks until Stop() is called (from another thread or a signal handler's helper).
    void Wait();
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;

    FaultTable& Faults() { return faults_; }
    UserStore& Users() { return *users_; }
    IdentityProvider& Idp() { return *idp_; }
    // The ID service's provider URL: BaseUrl() + the idp base path.
    std::string ProviderUrl() const;
    std::vector<ReceivedRequest> Requests() const;
    void ClearRequests();

private:
    struct Impl;
    SandboxOptions options_;
    std::unique_ptr<UserStore> users_;
    std::unique_ptr<IdentityProvider> idp_;
    FaultTable faults_;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace sandbox
