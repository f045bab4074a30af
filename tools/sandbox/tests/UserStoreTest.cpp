/*
 * Tests the user database directly, without a server in between. CreateAnonymous gives a pair,
 * Authenticate turns the pair into a user whose row id the other calls take, and LinkExternal adds
 * a registered login to that row. The first test uses a file so that its raw content can be read
 * back; the others work in memory.
 */
#include "tools/sandbox/UserStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tools/sandbox/tests/SandboxTestSupport.h"

namespace sandbox {
namespace {

using testsupport::TempDir;

// Every text stored anywhere in the database, for checking what it keeps.
std::string DumpAllText(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // A separate read-only connection sees what is really in the file, without going through
    // UserStore.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string all;
    for (const char* sql : {"SELECT * FROM users", "SELECT * FROM sessions"}) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // SQLite returns a null pointer for NULL columns, which must not reach
                // std::string. Numbers are converted to text and included.
                if (const auto* t = sqlite3_column_text(stmt, c))
                    all += std::string(reinterpret_cast<const char*>(t)) + "\n";
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return all;
}

TEST(UserStoreTest, KeepsOnlyDigestsOfTokensAndSessions) {
    TempDir dir;
    const auto file = dir.Path() / "users.sqlite";
    std::string token, session, loginToken;
    {
        // The inner scope closes the store before the file is read through the second connection.
        UserStore store(file.string());
        const auto anon = store.CreateAnonymous();
        token = anon.token;
        const auto who = store.Authenticate(anon.id, anon.token);
        ASSERT_TRUE(who);
        std::int64_t row = 0;
        loginToken = store.LinkExternal(who->user.rowId, "subject-1", &row).token;
        session = store.NewSession(row);
    }
    const std::string all = DumpAllText(file);
    for (const auto& secret : {token, loginToken, session}) {
        // The length check keeps the search meaningful, as an empty secret would be found in any
        // text. Finding the digest below shows that the dump does cover the place where each one
        // is kept.
        ASSERT_EQ(secret.size(), 64u);
        EXPECT_EQ(all.find(secret), std::string::npos) << "a secret is stored in clear";
        EXPECT_NE(all.find(UserStore::Digest(secret)), std::string::npos);
    }
    // The store reopens with what it had.
    UserStore again(file.string());
    // Linking and opening a session added no user: both belong to the one anonymous row.
    EXPECT_EQ(again.UserCount(), 1);
}

TEST(UserStoreTest, AuthenticatesEachPairAndRefusesWrongOnes) {
    UserStore store(":memory:");
    const auto anon = store.CreateAnonymous();
    const auto other = store.CreateAnonymous();
    ASSERT_NE(anon.id, other.id);
    ASSERT_NE(anon.token, other.token);

    EXPECT_TRUE(store.Authenticate(anon.id, anon.token));
    EXPECT_FALSE(store.Authenticate(anon.id, other.token));
    EXPECT_FALSE(store.Authenticate(anon.id, ""));
    EXPECT_FALSE(store.Authenticate("", anon.token));
    // An id that looks like SQL is only ever a value.
    EXPECT_FALSE(store.Authenticate("' OR '1'='1", anon.token));
    EXPECT_EQ(store.UserCount(), 2);

    const auto row = store.Authenticate(anon.id, anon.token)->user.rowId;
    // Rotation changes the token and keeps the id, so the old id is paired with the new token
    // below.
    const auto rotated = store.RotateAnonymousToken(row);
    EXPECT_FALSE(store.Authenticate(anon.id, anon.token)) << "the old token must stop working";
    EXPECT_TRUE(store.Authenticate(anon.id, rotated));
}

TEST(UserStoreTest, LinkingTheSameExternalAccountOnAnotherDeviceHandsOverTheLogin) {
    UserStore store(":memory:");
    const auto first = store.CreateAnonymous();
    const auto firstRow = store.Authenticate(first.id, first.token)->user.rowId;
    std::int64_t owner = 0;
    const auto login = store.LinkExternal(firstRow, "sub-42", &owner);
    EXPECT_EQ(owner, firstRow);
    const auto registered = store.Authenticate(login.id, login.token);
    ASSERT_TRUE(registered);
    EXPECT_TRUE(registered->registered);
    EXPECT_EQ(registered->user.accountType, AccountType::MirovaWithVellAccount);

    const auto second = store.CreateAnonymous();
    const auto secondRow = store.Authenticate(second.id, second.token)->user.rowId;
    // The second device asks with its own row, but owner comes back as the first row, which
    // already holds "sub-42". Code that opens a session after linking must use owner and not the
    // row it passed in.
    const auto takeover = store.LinkExternal(secondRow, "sub-42", &owner);
    EXPECT_EQ(takeover.id, login.id);
    EXPECT_EQ(owner, firstRow);
    EXPECT_FALSE(store.Authenticate(login.id, login.token)) << "the handed-over login gets a fresh token";
    EXPECT_TRUE(store.Authenticate(takeover.id, takeover.token));
    EXPECT_TRUE(store.Authenticate(second.id, second.token)) << "the new device's anonymous pair stays";
}

TEST(UserStoreTest, UnlinkAndDeleteChangeTheAccountAndDropSessions) {
    UserStore store(":memory:");
    const auto anon = store.CreateAnonymous();
    const auto row = store.Authenticate(anon.id, anon.token)->user.rowId;
    // The owner argument is optional and may be null when the caller already knows the row.
    const auto login = store.LinkExternal(row, "sub", nullptr);
    const auto session = store.NewSession(row);
    EXPECT_TRUE(store.IsSessionOf(row, session));
    // The session exists, but it is checked against the row it was made for, so another row id is
    // refused.
    EXPECT_FALSE(store.IsSessionOf(row + 1, session));

    EXPECT_TRUE(store.UnlinkExternal(row));
    EXPECT_FALSE(store.UnlinkExternal(row)) << "nothing left to unlink";
    EXPECT_EQ(store.Find(row)->accountType, AccountType::MirovaOnly);
    // Unlinking removes the outside account alone; the registered login goes on working until it
    // is deleted.
    EXPECT_TRUE(store.Authenticate(login.id, login.token));

    // Takes the row back to its anonymous state: the login and its session end, while the row and
    // its anonymous pair remain.
    store.DeleteRegistered(row);
    EXPECT_FALSE(store.Authenticate(login.id, login.token));
    EXPECT_FALSE(store.IsSessionOf(row, session));
    EXPECT_TRUE(store.Authenticate(anon.id, anon.token));
    EXPECT_EQ(store.Find(row)->accountType, AccountType::Anonymous);
}

}  // namespace
}  // namespace sandbox
