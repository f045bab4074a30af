/*
 * Checks the path from an HTTP response to a texture object, in both the callback and the
 * awaitable form. A local server offers a tiny PNG, an HTML page and a 404, and the tests run the
 * app's main loop until the result is delivered. Only the PNG may yield a texture; the other two
 * must report why there is none.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <optional>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/TextureDownload.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;
using namespace engine::net;

namespace {

// A 2x1 RGBA PNG: an opaque red pixel, then a half-transparent blue one (made with Python's zlib).
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03,
    0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Stops when destroyed; declared before the client, so the client (and its
// kept-alive connections) goes first and the stop is quick.
struct ImageServer {
    httplib::Server http;
    int port = 0;
    std::thread thread;
    ~ImageServer() {
        // Stopping makes the listening call return, which lets the join finish. The joinable check
        // covers a server whose thread was never started, where join would throw.
        http.stop();
        if (thread.joinable()) thread.join();
    }
};

class TextureDownloadTest : public ::testing::Test {
protected:
    TextureDownloadTest() {
        auto& server_ = image_.http;
        server_.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
            // The length is passed explicitly because the PNG contains zero bytes, at which a
            // plain C string would end.
            res.set_content(std::string(reinterpret_cast<const char*>(kPng), sizeof kPng), "image/png");
        });
        server_.Get("/notimage", [](const httplib::Request&, httplib::Response& res) {
            // Sent with a success status, so the transfer itself works and only turning the body
            // into an image can fail.
            res.set_content("<html>not an image</html>", "text/html");
        });
        server_.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        image_.port = server_.bind_to_any_port("127.0.0.1");
        // Starts only after the port is stored, so Url is valid once the constructor is done.
        image_.thread = std::thread([this] { image_.http.listen_after_bind(); });
    }
    std::string Url(const char* path) { return "http://127.0.0.1:" + std::to_string(image_.port) + path; }

    TextureDownloadResult Fetch(const char* path) {
        std::optional<TextureDownloadResult> got;
        DownloadTexture(client_, HttpRequest::Get(Url(path)), [&](const TextureDownloadResult& r) { got = r; });
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. On a timeout the caller gets a default result.
        EXPECT_TRUE(app_.RunUntilRealtime([&] { return got.has_value(); }, std::chrono::seconds(10)));
        return got.value_or(TextureDownloadResult{});
    }

    // Members are destroyed in reverse order: the client first, then the server, and the app with
    // its main loop last.
    engine::testing::HeadlessApp app_;
    ImageServer image_;
    HttpClient client_;
};

TEST_F(TextureDownloadTest, ImageBecomesATextureOwnedByTheWorld) {
    auto r = Fetch("/image.png");
    ASSERT_TRUE(r.Ok()) << r.response.error;
    ASSERT_TRUE(r.texture);
    EXPECT_EQ(r.texture->Width(), 2);
    EXPECT_EQ(r.texture->Height(), 1);
    EXPECT_EQ(r.texture->GetPixel(0, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    // Blue stays at 255 beside an alpha of 128, so colours are not multiplied by alpha on load.
    EXPECT_EQ(r.texture->GetPixel(1, 0), (std::array<std::uint8_t, 4>{0, 0, 255, 128}));
    Ref<Texture> t = r.texture;
    // A Ref does not keep the object alive: after the destroy, t tests false although it was never
    // reset.
    DestroyImmediate(t.Get());
    EXPECT_FALSE(t);
}

TEST_F(TextureDownloadTest, FailuresGiveNoTexture) {
    auto notImage = Fetch("/notimage");
    EXPECT_FALSE(notImage.Ok());
    // The server answered normally, so undecodable content counts as a local error and not as an
    // HTTP one.
    EXPECT_EQ(notImage.response.result, HttpResultKind::LocalError);
    EXPECT_FALSE(notImage.texture);
    auto missing = Fetch("/missing.png");
    EXPECT_EQ(missing.response.result, HttpResultKind::HttpError);
    EXPECT_EQ(missing.response.status, 404);
    EXPECT_FALSE(missing.texture);
}

TEST_F(TextureDownloadTest, AwaitableForm) {
    auto task = DownloadTextureAsync(client_, HttpRequest::Get(Url("/image.png")));
    ASSERT_TRUE(app_.RunUntilRealtime([&] { return task.IsCompleted(); }, std::chrono::seconds(10)));
    // Read only after IsCompleted held, since the main loop has to run for the task to finish.
    auto r = task.Result();
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.texture->Width(), 2);
}

}  // namespace
