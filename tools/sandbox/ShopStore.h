#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

struct sqlite3;

namespace sandbox {

// The shop's side of a user in SQLite: the wallet (bought and given currency)
// and the costumes owned. An exchange is one transaction: the balance check,
// the debit and the new ownership happen together or not at all, so two
// exchanges at once can never spend the same currency twice. Every statement is
// prepared with bound values. Thread-safe (one lock).
class ShopStore {
public:
    struct Wallet {
        std::int64_t paid = 0;
        std::int64_t free = 0;
    };
    enum class Outcome { Exchanged, AlreadyOwned, ShortBalance };

    // The database file (":memory:" keeps it in memory); a file may be shared with the user store.
    explicit ShopStore(const std::string& file);
    ~ShopStore();
    ShopStore(const ShopStore&) = delete;
    ShopStore& operator=(const ShopStore&) = delete;

    // The user's wallet; a user seen for the first time gets `initial`.
    Wallet WalletOf(std::int64_t userRow, const Wallet& initial);
    void SetWallet(std::int64_t userRow, const Wallet& wallet);
    std::set<std::int64_t> Owned(std::int64_t userRow);
    // Spends `price` (the given currency first, then the bought) on the costume. The wallet after
    // the call is written to `after` whatever the outcome.
    Outcome Exchange(std::int64_t userRow, std::int64_t productsId, std::int64_t price, const Wallet& initial,
                     Wallet& after);

private:
    void Exec(const char* sql);
    void EnsureWallet(std::int64_t userRow, const Wallet& initial);
    Wallet ReadWallet(std::int64_t userRow);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace sandbox
