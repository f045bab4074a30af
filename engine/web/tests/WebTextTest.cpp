/*
 * Checks the text handling behind the web view without a network or a panel: URL resolution,
 * message splitting, conversion of HTML to rich text, and cookies. The functions get literal input
 * and their results are compared directly. The HTML test also reads the rich text back through the
 * UI's own parser, so it judges what would be displayed as well as what was produced. The cookie
 * jar is shared state, so its test clears it before and after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/HttpHeaders.h"
#include "engine/ui/RichText.h"
#include "engine/web/CookieJar.h"
#include "engine/web/HtmlText.h"
#include "engine/web/WebUrl.h"
#include "engine/web/WebViewMessage.h"

using namespace engine::web;

TEST(WebUrlTest, ReferencesResolveAgainstThePage) {
    // The base has a port, two directories, a query and a fragment, so each case shows which parts
    // a reference replaces: "?y=2" keeps index.html, "#part" keeps the query too, and surplus ".."
    // segments stop at the root.
    const char* base = "http://127.0.0.1:8000/help/form/index.html?x=1#top";
    const struct {
        const char* ref;
        const char* expected;
    } cases[] = {
        {"https://other.example/a", "https://other.example/a"},
        {"//cdn.example/x.js", "http://cdn.example/x.js"},
        {"/root.html", "http://127.0.0.1:8000/root.html"},
        {"next.html", "http://127.0.0.1:8000/help/form/next.html"},
        {"../up.html?q=2", "http://127.0.0.1:8000/help/up.html?q=2"},
        {"./a/../b/", "http://127.0.0.1:8000/help/form/b/"},
        {"../../../../far", "http://127.0.0.1:8000/far"},
        {"?y=2", "http://127.0.0.1:8000/help/form/index.html?y=2"},
        {"#part", "http://127.0.0.1:8000/help/form/index.html?x=1#part"},
        {"mirova-webview://close", "mirova-webview://close"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebUrl::Resolve(base, c.ref), c.expected) << c.ref;
    // The user name is dropped, while the port stays part of the origin.
    EXPECT_EQ(WebUrl::OriginOf("HTTP://User@Example.COM:81/p"), "http://example.com:81");
    EXPECT_EQ(WebUrl::HostOf("http://example.com:81/p"), "example.com");
    EXPECT_TRUE(WebUrl::IsHttp("https://a.example"));
    EXPECT_FALSE(WebUrl::IsHttp("javascript:alert(1)"));
    EXPECT_FALSE(WebUrl::IsHttp("file:///etc/passwd"));
}

TEST(WebViewMessageTest, MessagesSplitIntoSchemePathAndArguments) {
    // Covers mixed case in the scheme, a '/' to trim after the path, an escaped space, and a key
    // without '='.
    auto m = WebViewMessage::Parse("Mirova-WebView://open_url/?page=bank%20guide&x");
    EXPECT_EQ(m.Scheme, "mirova-webview");
    EXPECT_EQ(m.Path, "open_url");
    EXPECT_EQ(m.Args.at("page"), "bank guide");
    EXPECT_EQ(m.Args.at("x"), "");
    EXPECT_EQ(m.RawMessage, "Mirova-WebView://open_url/?page=bank%20guide&x");

    // The last of these does have a valid scheme and merely an empty path, so the loop leaves
    // Scheme unchecked.
    for (const char* raw : {"KeyCode.Escape", "", "://nothing", "mirova-webview://"}) {
        auto plain = WebViewMessage::Parse(raw);
        EXPECT_EQ(plain.RawMessage, raw);
        EXPECT_EQ(plain.Path, "") << raw;
    }
}

TEST(HtmlTextTest, PagesBecomeBalancedRichTextWithTheirLinks) {
    const auto page = HtmlText::ToRichText(
        "<!doctype html><html><head><title> お問い合わせ\n フォーム </title><style>p{color:red}</style>"
        "<script>document.write('<b>no</b>')</script></head><body>"
        "<h1>Form</h1><p>Write&nbsp;to   us &amp; <b>wait</b>.<br>Line two &#x3042;&#12354;</p>"
        "<!-- hidden <a href='x'>x</a> -->"
        "<ul><li>one</li><li><a href='next.html'>next</a></li></ul>"
        "<p><a href=\"mirova-webview://close\">閉じる</a> 1 &lt;b&gt; 2</p>"
        "<p><b><i>unclosed <a href='/x'>link</b> after</p></body></html>",
        "http://127.0.0.1:9/form/index.html");
    EXPECT_EQ(page.title, "お問い合わせ フォーム");
    // Links come in page order, made absolute; the one inside the HTML comment must not appear.
    EXPECT_EQ(page.links, (std::vector<std::string>{"http://127.0.0.1:9/form/next.html",
                                                    "mirova-webview://close", "http://127.0.0.1:9/x"}));
    const auto parsed = engine::RichText::Parse(page.richText, engine::RichText::Style{});
    // Every tag was read: nothing of the markup shows as text, and the page's own "<b>" is text.
    EXPECT_EQ(parsed.text.find("<link"), std::string::npos);
    EXPECT_EQ(parsed.text.find("</"), std::string::npos) << parsed.text;
    // A word joiner (U+2060) after '<' keeps the page's escaped "<b>" from being read as a tag.
    // The literal is split because 'b' is a hex digit and would otherwise extend the \xA0 escape.
    EXPECT_NE(parsed.text.find("1 <\xE2\x81\xA0"
                               "b> 2"),
              std::string::npos)
        << parsed.text;
    EXPECT_EQ(parsed.links, page.links);
    // The no-break space (C2 A0) survives, while the three plain spaces after "to" collapse into
    // one.
    EXPECT_NE(parsed.text.find("Form\n\nWrite\xC2\xA0to us & wait.\nLine two あ"), std::string::npos)
        << parsed.text;
    EXPECT_NE(parsed.text.find("・one\n・next"), std::string::npos);
    // Searches the whole text, so sample text with a word such as "not" would break this check.
    EXPECT_EQ(parsed.text.find("no"), std::string::npos);
    EXPECT_EQ(parsed.text.find("hidden"), std::string::npos);
    EXPECT_EQ(parsed.text.find("color:red"), std::string::npos);
    // Starts false, so the test also fails when no span covers exactly "wait".
    bool boldSeen = false;
    for (const auto& span : parsed.spans)
        if (parsed.text.substr(span.begin, span.end - span.begin) == "wait") boldSeen = span.style.bold;
    EXPECT_TRUE(boldSeen);
}

TEST(HtmlTextTest, ScriptsEndAtTheirOwnClosingTagInAnyCase) {
    // The "</p>" in the script's string must not end the script, and the unclosed style swallows
    // the rest of the input.
    const auto page = HtmlText::ToRichText("<p>a</p><SCRIPT>x = '</p>';</ScRiPt><p>b</p><style>unclosed", "");
    EXPECT_EQ(page.richText, "a\n\nb");
}

TEST(HtmlTextTest, EntitiesDecodeAndBadOnesStay) {
    EXPECT_EQ(HtmlText::DecodeEntities("a&lt;b&gt;&quot;&#39;&#x1F600;"), "a<b>\"'\xF0\x9F\x98\x80");
    // An unknown name, digits that are not hex and a number above 0x10FFFF are left as written.
    EXPECT_EQ(HtmlText::DecodeEntities("&bogus; & &#xZZ; &#99999999;"), "&bogus; & &#xZZ; &#99999999;");
    // D800 is a surrogate, which UTF-8 cannot encode, so U+FFFD takes its place.
    EXPECT_EQ(HtmlText::DecodeEntities("&#xD800;"), "\xEF\xBF\xBD");
}

TEST(CookieJarTest, HostOnlyCookiesSecureOnesOnlyOverHttpsAndDeletion) {
    CookieJar::Clear();
    engine::net::HttpHeaders h;
    h.Add("Set-Cookie", "session=abc; Path=/; HttpOnly");
    h.Add("Set-Cookie", "token=s1; Secure");
    // Has no '=', so it is not stored.
    h.Add("Set-Cookie", "broken");
    CookieJar::Store("https://form.example/page", h);
    EXPECT_EQ(CookieJar::HeaderFor("https://form.example/other"), "session=abc; token=s1");
    // The same host over plain http gets only the cookie without Secure.
    EXPECT_EQ(CookieJar::HeaderFor("http://form.example/other"), "session=abc");
    EXPECT_EQ(CookieJar::HeaderFor("https://elsewhere.example/"), "");

    engine::net::HttpHeaders again;
    again.Add("Set-Cookie", "session=new");
    // Max-Age=0 deletes the stored token, while "session=new" replaces the value under the same
    // name.
    again.Add("Set-Cookie", "token=gone; Max-Age=0");
    CookieJar::Store("https://form.example/", again);
    EXPECT_EQ(CookieJar::HeaderFor("https://form.example/"), "session=new");
    CookieJar::Clear();
    EXPECT_EQ(CookieJar::Count(), 0u);
}
