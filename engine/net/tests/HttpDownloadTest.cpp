/*
 * Exercises HTTP downloads that go to a file rather than to memory, against a loopback server.
 * Each test gets its own temporary folder, seeded with an older file at the target path, and the
 * folder is removed afterwards. The tests then check both the response and the folder: success
 * swaps the whole file, while a failure or a cancel keeps the old content and leaves no stray
 * names behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/net/tests/NetTestFixture.h"

namespace engine::net {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HttpDownloadTest : public testsupport::NetTest {
protected:
    HttpDownloadTest() {
        // mkdtemp overwrites the trailing X characters in place, so the template has to live in a
        // writable string.
        std::string templ = (fs::temp_directory_path() / "mirova-net-test-XXXXXX").string();
        dir_ = mkdtemp(templ.data());
        target_ = dir_ / "bundle.bin";
        // The seed text differs from what /file serves, so a test can tell a kept file from a
        // replaced one.
        std::ofstream(target_, std::ios::binary) << "the previous good file";
    }
    ~HttpDownloadTest() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Everything in the folder: no temporary file may be left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        // directory_iterator gives entries in no fixed order; sorting makes the comparison with an
        // expected list stable.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    fs::path target_;
};

TEST_F(HttpDownloadTest, SuccessReplacesTheFileWhole) {
    auto r = SendAndWait(HttpRequest::Get(server_.Url("/file")).DownloadTo(target_));
    ASSERT_EQ(r.result, HttpResultKind::Success) << r.error;
    EXPECT_EQ(r.file, target_);
    EXPECT_TRUE(r.body.empty()) << "a download is not also kept in memory";
    EXPECT_EQ(Read(target_), testsupport::FileContent());
    EXPECT_EQ(Names(), std::vector<std::string>{"bundle.bin"});
}

TEST_F(HttpDownloadTest, FailuresLeaveThePreviousFileInPlace) {
    const struct {
        const char* name;
        std::string path;
        std::chrono::milliseconds timeout;
        HttpResultKind kind;
    } cases[] = {
        {"cut short", "/cut", 2000ms, HttpResultKind::CutShort},
        {"not found", "/status/404", 2000ms, HttpResultKind::HttpError},
        {"server error", "/status/500", 2000ms, HttpResultKind::HttpError},
        {"timeout", "/slow", 300ms, HttpResultKind::Timeout},
    };
    // All cases share one target. Each must leave it untouched, so the next case starts from the
    // same state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = SendAndWait(HttpRequest::Get(server_.Url(c.path)).DownloadTo(target_).SetTimeout(c.timeout));
        EXPECT_EQ(r.result, c.kind) << ToString(r.result) << ": " << r.error;
        EXPECT_TRUE(r.file.empty());
        EXPECT_EQ(Read(target_), "the previous good file");
        EXPECT_EQ(Names(), std::vector<std::string>{"bundle.bin"});
        if (c.kind == HttpResultKind::HttpError) {
            // rfind with position 0 is a prefix test: the /status route answers "status 404",
            // which must arrive in memory and not in the target file.
            EXPECT_EQ(r.Text().rfind("status ", 0), 0u) << "error page kept";
        }
    }
}

TEST_F(HttpDownloadTest, CancelledDownloadLeavesThePreviousFile) {
    std::optional<HttpResponse> got;
    const auto id = client_.Send(HttpRequest::Get(server_.Url("/slow")).DownloadTo(target_),
                                 [&](const HttpResponse& r) { got = r; });
    // Cancelling only after the server holds the request makes this a cancel of a transfer in
    // progress, not of one that has yet to start.
    ASSERT_TRUE(server_.WaitForSlow(1));
    client_.Cancel(id);
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->result, HttpResultKind::Cancelled);
    EXPECT_EQ(Read(target_), "the previous good file");
    EXPECT_EQ(Names(), std::vector<std::string>{"bundle.bin"});
    // Lets the parked /slow handler return at once rather than sit out its ten-second wait.
    server_.Release();
}

TEST_F(HttpDownloadTest, MissingFolderIsMadeAndTheFileIsUserOnly) {
    const fs::path nested = dir_ / "cache" / "bundles" / "a.bin";
    auto r = SendAndWait(HttpRequest::Get(server_.Url("/file")).DownloadTo(nested));
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(Read(nested), testsupport::FileContent());
    struct stat st {};
    ASSERT_EQ(stat(nested.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(HttpDownloadTest, UnwritableTargetIsALocalError) {
    const fs::path blocked = dir_ / "file-not-folder";
    // A regular file stands where a parent folder is needed, so creating a.bin fails whatever
    // rights the user running the test has.
    std::ofstream(blocked) << "x";
    auto r = SendAndWait(HttpRequest::Get(server_.Url("/file")).DownloadTo(blocked / "a.bin"));
    EXPECT_EQ(r.result, HttpResultKind::LocalError) << r.error;
    EXPECT_FALSE(r.IsNetworkFailure());
}

}  // namespace
}  // namespace engine::net
