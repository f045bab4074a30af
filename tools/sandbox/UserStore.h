#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace sandbox {

// Account types as the API reports them in "user/info".
enum class AccountType { Anonymous = 0, MirovaOnly = 1, MirovaWithVellAccount = 2 };

struct UserRecord {
    std::int64_t rowId = 0;
    std::string anonymousId;
    std::string loginId;  // empty while the user has no registered login
    AccountType accountType = AccountType::Anonymous;
    std::string externalSubject;  // the linked external account, empty when none
};

// Which of a user's two pairs a request authenticated with.
struct Authenticated {
    UserRecord user;
    bool registered = false;
};

struct IssuedPair {
    std::string id;
    std::string token;
};

// Users, their tokens and sessions in one SQLite database. Tokens and session ids are random
// (256 bits) and only their SHA-256 digests are stored, so the database alone never lets anyone
// act as a user. Every statement is prepared with bound parameters. Thread-safe (one lock).
class UserStore {
public:
    // ":memory:" keeps everything in memory.
    explicit UserStore(const std::string& file);
    ~UserStore();
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    // A new anonymous user.
    IssuedPair CreateAnonymous();
    // The user whose anonymous or registered pair this is; nullopt for an unknown id or a wrong token.
    std::optional<Authenticated> Authenticate(std::string_view id, std::string_view token);
    // A fresh anonymous token for the user; the previous one stops working.
    std::string RotateAnonymousToken(std::int64_t rowId);
    // A fresh registered token; the previous one stops working. The user must be registered.
    std::string RotateLoginToken(std::int64_t rowId);
    // Links the external account. When another registered user already owns that external
    // account, that user's login is handed over (a takeover on a new device); otherwise the caller
    // becomes (or stays) registered. Returns the registered pair with a fresh token.
    IssuedPair LinkExternal(std::int64_t rowId, std::string_view subject,
                            std::int64_t* resultRowId = nullptr);
    // Drops the external link; the registered login stays. False when the user had none.
    bool UnlinkExternal(std::int64_t rowId);
    // Forgets the registered login, its link and its sessions; the anonymous pair stays valid.
    void DeleteRegistered(std::int64_t rowId);

    std::string NewSession(std::int64_t rowId);
    bool IsSessionOf(std::int64_t rowId, std::string_view session);

    std::optional<UserRecord> Find(std::int64_t rowId);
    std::optional<UserRecord> FindByLoginId(std::string_view loginId);
    int UserCount();

    // SHA-256 as lower-case hex: how secrets are kept.
    static std::string Digest(std::string_view secret);

private:
    std::string NewSecret() const;
    void Exec(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace sandbox
