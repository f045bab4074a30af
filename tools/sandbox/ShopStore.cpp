/*
 * Keeps each user's currency and costumes in two SQLite tables over one connection. The public
 * methods take the mutex and then call EnsureWallet, ReadWallet and Exec, which take no lock
 * themselves, so those helpers must run with it held once the store is built. A wallet row is
 * created lazily, on a user's first WalletOf or Exchange. SQLite failures while preparing,
 * stepping or executing surface as std::runtime_error.
 */
#include "tools/sandbox/ShopStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace sandbox {
namespace {

// One prepared statement, finalised on every path.
class Statement {
public:
    // When prepare fails, SQLite leaves stmt_ null, so throwing here, where the destructor will
    // not run, leaks nothing.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("shop store: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read by Int count from 0.
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("shop store: ") + sqlite3_errmsg(db_));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

ShopStore::ShopStore(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite usually hands back a handle even when opening fails, and it must be closed; the
        // message is copied first because it belongs to that handle.
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("shop store: cannot open " + file + ": " + why);
    }
    // The user store may hold the same file open.
    sqlite3_busy_timeout(db_, 5000);
    // The CHECKs back up the balance test in Exchange: a debit that took either amount below zero
    // would make Step throw.
    Exec(
        "CREATE TABLE IF NOT EXISTS shop_wallets ("
        " user_row INTEGER PRIMARY KEY,"
        " paid INTEGER NOT NULL CHECK (paid >= 0),"
        " free INTEGER NOT NULL CHECK (free >= 0))");
    // The two-column key allows a costume once per user.
    Exec(
        "CREATE TABLE IF NOT EXISTS shop_owned ("
        " user_row INTEGER NOT NULL,"
        " products_id INTEGER NOT NULL,"
        " PRIMARY KEY (user_row, products_id))");
}

ShopStore::~ShopStore() {
    sqlite3_close(db_);
}

void ShopStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("shop store: " + why);
    }
}

// OR IGNORE leaves an existing row alone, so `initial` counts only the first time and never
// refills a spent wallet.
void ShopStore::EnsureWallet(std::int64_t userRow, const Wallet& initial) {
    Statement(db_, "INSERT OR IGNORE INTO shop_wallets (user_row, paid, free) VALUES (?, ?, ?)")
        .Bind(1, userRow)
        .Bind(2, initial.paid)
        .Bind(3, initial.free)
        .Step();
}

ShopStore::Wallet ShopStore::ReadWallet(std::int64_t userRow) {
    Statement s(db_, "SELECT paid, free FROM shop_wallets WHERE user_row = ?");
    s.Bind(1, userRow);
    // A user with no row reads as 0 paid and 0 free.
    if (!s.Step()) return {};
    return {s.Int(0), s.Int(1)};
}

ShopStore::Wallet ShopStore::WalletOf(std::int64_t userRow, const Wallet& initial) {
    std::lock_guard lock(mutex_);
    EnsureWallet(userRow, initial);
    return ReadWallet(userRow);
}

void ShopStore::SetWallet(std::int64_t userRow, const Wallet& wallet) {
    std::lock_guard lock(mutex_);
    // REPLACE overwrites the row or creates it. It does not override the CHECKs, so a negative
    // amount throws.
    Statement(db_, "INSERT OR REPLACE INTO shop_wallets (user_row, paid, free) VALUES (?, ?, ?)")
        .Bind(1, userRow)
        .Bind(2, wallet.paid)
        .Bind(3, wallet.free)
        .Step();
}

std::set<std::int64_t> ShopStore::Owned(std::int64_t userRow) {
    std::lock_guard lock(mutex_);
    std::set<std::int64_t> out;
    Statement s(db_, "SELECT products_id FROM shop_owned WHERE user_row = ?");
    s.Bind(1, userRow);
    while (s.Step()) out.insert(s.Int(0));
    return out;
}

ShopStore::Outcome ShopStore::Exchange(std::int64_t userRow, std::int64_t productsId, std::int64_t price,
                                       const Wallet& initial, Wallet& after) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock first, so a second connection to the file cannot slip a debit in
    // between the check and the write.
    Exec("BEGIN IMMEDIATE");
    // BEGIN stays outside the try: if it fails, no transaction was opened and there is nothing to
    // roll back.
    try {
        EnsureWallet(userRow, initial);
        Wallet wallet = ReadWallet(userRow);
        Statement owned(db_, "SELECT 1 FROM shop_owned WHERE user_row = ? AND products_id = ?");
        owned.Bind(1, userRow).Bind(2, productsId);
        Outcome outcome = Outcome::Exchanged;
        // Ownership is tested before the balance, so a repeated request reports AlreadyOwned and
        // costs nothing, even with an empty wallet.
        if (owned.Step()) {
            outcome = Outcome::AlreadyOwned;
        } else if (price < 0 || wallet.paid + wallet.free < price) {
            // A negative price is refused here, since the debit below would otherwise add
            // currency.
            outcome = Outcome::ShortBalance;
        } else {
            // With free 30, paid 100 and price 50, fromFree is 30, leaving free 0 and paid 100 -
            // 20 = 80.
            const std::int64_t fromFree = std::min(wallet.free, price);
            wallet.free -= fromFree;
            wallet.paid -= price - fromFree;
            Statement(db_, "UPDATE shop_wallets SET paid = ?, free = ? WHERE user_row = ?")
                .Bind(1, wallet.paid)
                .Bind(2, wallet.free)
                .Bind(3, userRow)
                .Step();
            Statement(db_, "INSERT INTO shop_owned (user_row, products_id) VALUES (?, ?)")
                .Bind(1, userRow)
                .Bind(2, productsId)
                .Step();
        }
        // The refusals commit too, which keeps a wallet row that EnsureWallet has just created.
        Exec("COMMIT");
        // Written only after the commit, so `after` is untouched when the call throws.
        after = wallet;
        return outcome;
    } catch (...) {
        // Called directly rather than through Exec, so a failing rollback cannot replace the
        // exception being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace sandbox
