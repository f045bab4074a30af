/*
 * Checks the URL parser from three sides: the parts it reports for good input, the input it
 * refuses, and the length limit. The first two tests run tables of literals through Url::Parse, so
 * a new case is normally one more row. Each check on a row prints the input or compares against
 * it, which shows the failing row.
 */
#include <gtest/gtest.h>

#include "engine/platform/Url.h"

namespace engine {
namespace {

// Expected parts of one parsed URL. A part that is absent is an empty string here; user info and
// port have no column because Host() leaves them out.
struct Good {
    const char* text;
    const char* scheme;
    const char* host;
    const char* path;
    const char* query;
    const char* fragment;
};

TEST(UrlTest, ReadsTheParts) {
    const Good cases[] = {
        {"https://Example.TEST/a/b?x=1&y=%20#top", "https", "example.test", "/a/b", "x=1&y=%20", "top"},
        {"HTTP://example.test:8080", "http", "example.test", "", "", ""},
        {"mirova://host/v1/auth/callback?code=abc", "mirova", "host", "/v1/auth/callback", "code=abc", ""},
        {"mirova:/v1/auth/callback", "mirova", "", "/v1/auth/callback", "", ""},
        {"https://user:pw@example.test/", "https", "example.test", "/", "", ""},
        {"https://[::1]:443/x", "https", "[::1]", "/x", "", ""},
        {"x-app+1.0:opaque", "x-app+1.0", "", "opaque", "", ""},
        // Characters a shell would act on are all legal in a URL; they must survive intact.
        {"https://e.test/?q=$(id)&a='b';c*d", "https", "e.test", "/", "q=$(id)&a='b';c*d", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto url = Url::Parse(c.text, 2048, &error);
        // The fatal form is needed: it ends the test before the lines below dereference an empty
        // result.
        ASSERT_TRUE(url) << c.text << ": " << error;
        EXPECT_EQ(url->Scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->Host(), c.host) << c.text;
        EXPECT_EQ(url->Path(), c.path) << c.text;
        EXPECT_EQ(url->Query(), c.query) << c.text;
        EXPECT_EQ(url->Fragment(), c.fragment) << c.text;
        EXPECT_EQ(url->Text(), c.text);
    }
}

TEST(UrlTest, RefusesWhatIsNotOneUrl) {
    const char* cases[] = {
        "",
        "no-scheme",
        "://x",
        "1http://x",
        "ht tp://x",
        "https://exa mple.test/",
        "https://example.test/a b",
        "https://example.test/\"quoted\"",
        "https://example.test/`id`",
        "https://example.test/<script>",
        "https://example.test/a\\b",
        "https://example.test/a|b",
        "https://example.test/\n",
        "https://example.test/\t",
        "https://example.test/\x7f",
        "https://example.test/\xe3\x81\x82",  // raw UTF-8 must come %-escaped
        "https://example.test/%zz",
        "https://example.test/%4",
        "https://example.test/#a#b",
        "https://example.test:80x/",
        "https://[::1/",
        "https://[::1]x/",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(Url::Parse(text, 2048, &error)) << text;
        // A refusal must also leave a reason in the error string.
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(UrlTest, LengthIsBounded) {
    std::string url = "mirova://h/" + std::string(100 - 11, 'a');
    ASSERT_EQ(url.size(), 100u);
    EXPECT_TRUE(Url::Parse(url, 100));
    EXPECT_FALSE(Url::Parse(url + "a", 100));
}

}  // namespace
}  // namespace engine
