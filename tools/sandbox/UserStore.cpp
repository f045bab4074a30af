/*
 * Stores users, the digests of their tokens, and their sessions in SQLite. A row starts with an
 * anonymous pair from CreateAnonymous and may gain a registered pair through LinkExternal;
 * Authenticate accepts either. Plain tokens leave only as return values, since the tables hold
 * what Digest makes of them. Methods that touch the database hold the one mutex, which is not
 * recursive, so they must not call each other; they share only Exec, Digest, NewSecret and the
 * file-local helpers.
 */
#include "tools/sandbox/UserStore.h"

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

#include "engine/crypto/Hasher.h"
#include "engine/crypto/Hex.h"
#include "engine/crypto/SecureRandom.h"

namespace sandbox {
namespace {

// One prepared statement, finalized on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text. IsSessionOf needs this, as its temporary
        // digest is gone before Step runs.
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindNull(int index) {
        Check(sqlite3_bind_null(stmt_, index));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int column) const {
        // The text is fetched before its byte count, the order SQLite asks for, and a NULL column
        // becomes an empty string.
        const auto* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, column))
                 : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Collects the differences of all bytes instead of stopping at the first, so the time taken does
// not tell where two digests part. For example, 'a' ^ 'b' is 3, and those bits stay set in diff to
// the end.
bool SameDigest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The column order is a contract: ReadUser takes 0 to 4 and Authenticate takes the digests at 5
// and 6. The trailing space lets callers append their WHERE clause.
constexpr const char* kSelectUser =
    "SELECT id, anonymous_id, IFNULL(login_id, ''), account_type, IFNULL(external_subject, ''), "
    "anonymous_token_digest, IFNULL(login_token_digest, '') FROM users ";

UserRecord ReadUser(const Statement& s) {
    UserRecord u;
    u.rowId = s.Int(0);
    u.anonymousId = s.Text(1);
    u.loginId = s.Text(2);
    u.accountType = static_cast<AccountType>(s.Int(3));
    u.externalSubject = s.Text(4);
    return u;
}

}  // namespace

UserStore::UserStore(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open user database " + file + ": " + why);
    }
    // SQLite leaves foreign keys off by default on each connection; without this the REFERENCES
    // and CASCADE of `sessions` would do nothing.
    Exec("PRAGMA foreign_keys = ON");
    // UNIQUE still admits many NULLs in SQLite, so any number of users can be without a login or
    // an external account.
    Exec(
        "CREATE TABLE IF NOT EXISTS users ("
        " id INTEGER PRIMARY KEY,"
        " anonymous_id TEXT NOT NULL UNIQUE,"
        " anonymous_token_digest TEXT NOT NULL,"
        " login_id TEXT UNIQUE,"
        " login_token_digest TEXT,"
        " account_type INTEGER NOT NULL DEFAULT 0,"
        " external_subject TEXT UNIQUE)");
    Exec(
        "CREATE TABLE IF NOT EXISTS sessions ("
        " digest TEXT PRIMARY KEY,"
        " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE)");
}

UserStore::~UserStore() {
    sqlite3_close(db_);
}

void UserStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + why);
    }
}

std::string UserStore::Digest(std::string_view secret) {
    return engine::crypto::Sha256Hex(engine::crypto::AsBytes(secret));
}

std::string UserStore::NewSecret() const {
    return engine::crypto::ToHex(engine::crypto::RandomBytes(32));
}

IssuedPair UserStore::CreateAnonymous() {
    std::lock_guard lock(mutex_);
    // The "anon-" prefix here and "user-" in LinkExternal keep the two kinds of id from colliding,
    // which matters because Authenticate looks an id up as both.
    IssuedPair pair{"anon-" + engine::crypto::ToHex(engine::crypto::RandomBytes(12)), NewSecret()};
    Statement s(db_, "INSERT INTO users (anonymous_id, anonymous_token_digest) VALUES (?, ?)");
    s.Bind(1, pair.id).Bind(2, Digest(pair.token)).Step();
    return pair;
}

std::optional<Authenticated> UserStore::Authenticate(std::string_view id, std::string_view token) {
    if (id.empty() || token.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    const std::string digest = Digest(token);
    {
        Statement s(db_, (std::string(kSelectUser) + "WHERE anonymous_id = ?").c_str());
        s.Bind(1, id);
        if (s.Step()) {
            // A known anonymous id with a wrong token ends the search; it is not tried as a login
            // id.
            if (!SameDigest(s.Text(5), digest)) return std::nullopt;
            return Authenticated{ReadUser(s), false};
        }
    }
    Statement s(db_, (std::string(kSelectUser) + "WHERE login_id = ?").c_str());
    s.Bind(1, id);
    // A missing login digest is read as an empty string, which SameDigest refuses by its length.
    if (s.Step() && SameDigest(s.Text(6), digest)) return Authenticated{ReadUser(s), true};
    return std::nullopt;
}

std::string UserStore::RotateAnonymousToken(std::int64_t rowId) {
    std::lock_guard lock(mutex_);
    std::string token = NewSecret();
    // There is one digest column per pair, so overwriting it is what retires the old token.
    Statement s(db_, "UPDATE users SET anonymous_token_digest = ? WHERE id = ?");
    s.Bind(1, Digest(token)).Bind(2, rowId).Step();
    return token;
}

std::string UserStore::RotateLoginToken(std::int64_t rowId) {
    std::lock_guard lock(mutex_);
    std::string token = NewSecret();
    // The login_id condition keeps a login digest from being put on a row that has no login.
    Statement s(db_, "UPDATE users SET login_token_digest = ? WHERE id = ? AND login_id IS NOT NULL");
    s.Bind(1, Digest(token)).Bind(2, rowId).Step();
    return token;
}

// Picks the row that gets the login, then gives it a new token in the same transaction. If user 7
// is registered with the subject and user 9 calls, the target is 7: its login id is returned with
// a new token, row 9 stays as it was, and *resultRowId becomes 7. Otherwise the target is the
// caller.
IssuedPair UserStore::LinkExternal(std::int64_t rowId, std::string_view subject, std::int64_t* resultRowId) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        std::int64_t target = rowId;
        std::string loginId;
        {
            Statement owner(db_, "SELECT id, IFNULL(login_id, '') FROM users WHERE external_subject = ?");
            owner.Bind(1, subject);
            if (owner.Step() && owner.Int(0) != rowId && !owner.Text(1).empty()) {
                target = owner.Int(0);
                loginId = owner.Text(1);
            }
        }
        if (target == rowId) {
            // external_subject is UNIQUE, so another row still holding it, one without a login,
            // must release it before the update below.
            Statement clear(
                db_, "UPDATE users SET external_subject = NULL WHERE external_subject = ? AND id != ?");
            clear.Bind(1, subject).Bind(2, rowId).Step();
            Statement self(db_, "SELECT IFNULL(login_id, '') FROM users WHERE id = ?");
            self.Bind(1, rowId);
            if (!self.Step()) throw std::runtime_error("no such user");
            loginId = self.Text(0);
            // An existing login id is kept, so linking again changes the token but not the id.
            if (loginId.empty()) loginId = "user-" + engine::crypto::ToHex(engine::crypto::RandomBytes(12));
        }
        IssuedPair pair{loginId, NewSecret()};
        Statement up(
            db_,
            "UPDATE users SET login_id = ?, login_token_digest = ?, external_subject = ?, account_type = ? "
            "WHERE id = ?");
        up.Bind(1, pair.id)
            .Bind(2, Digest(pair.token))
            .Bind(3, subject)
            .Bind(4, static_cast<std::int64_t>(AccountType::MirovaWithVellAccount))
            .Bind(5, target)
            .Step();
        Exec("COMMIT");
        // Set only after the commit, and the pointer may be null. Callers need it because the
        // login may belong to another row than the one they passed.
        if (resultRowId) *resultRowId = target;
        return pair;
    } catch (...) {
        Exec("ROLLBACK");
        throw;
    }
}

// The login stays, so the account type falls back to MirovaOnly and not to Anonymous.
bool UserStore::UnlinkExternal(std::int64_t rowId) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "UPDATE users SET external_subject = NULL, account_type = ? "
                "WHERE id = ? AND external_subject IS NOT NULL");
    s.Bind(1, static_cast<std::int64_t>(AccountType::MirovaOnly)).Bind(2, rowId).Step();
    // The change count belongs to the connection, so it has to be read while the lock is still
    // held.
    return sqlite3_changes(db_) > 0;
}

void UserStore::DeleteRegistered(std::int64_t rowId) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "UPDATE users SET login_id = NULL, login_token_digest = NULL, external_subject = NULL, "
                "account_type = 0 WHERE id = ?");
    s.Bind(1, rowId).Step();
    // The user row survives, so ON DELETE CASCADE does not fire and the sessions must be removed
    // by hand.
    Statement d(db_, "DELETE FROM sessions WHERE user_id = ?");
    d.Bind(1, rowId).Step();
}

std::string UserStore::NewSession(std::int64_t rowId) {
    std::lock_guard lock(mutex_);
    std::string session = NewSecret();
    // A user may hold several sessions at once. An unknown rowId breaks the foreign key, and Step
    // throws.
    Statement s(db_, "INSERT INTO sessions (digest, user_id) VALUES (?, ?)");
    s.Bind(1, Digest(session)).Bind(2, rowId).Step();
    return session;
}

bool UserStore::IsSessionOf(std::int64_t rowId, std::string_view session) {
    if (session.empty()) return false;
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT user_id FROM sessions WHERE digest = ?");
    s.Bind(1, Digest(session));
    // A valid session of another user is refused as well: the digest must be found and its row
    // must belong to rowId.
    return s.Step() && s.Int(0) == rowId;
}

std::optional<UserRecord> UserStore::FindByLoginId(std::string_view loginId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, (std::string(kSelectUser) + "WHERE login_id = ?").c_str());
    s.Bind(1, loginId);
    if (s.Step()) return ReadUser(s);
    return std::nullopt;
}

std::optional<UserRecord> UserStore::Find(std::int64_t rowId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, (std::string(kSelectUser) + "WHERE id = ?").c_str());
    s.Bind(1, rowId);
    if (s.Step()) return ReadUser(s);
    return std::nullopt;
}

int UserStore::UserCount() {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT COUNT(*) FROM users");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace sandbox
