#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/net/HttpClient.h"
#include "engine/net/tests/LoopbackServer.h"
#include "engine/testing/HeadlessApp.h"

namespace engine::net::testsupport {

// A headless app (for the main loop), a loopback server and a client.
class NetTest : public ::testing::Test {
protected:
    // Sends and runs the main loop until the callback ran (bounded by wall time: real sockets).
    HttpResponse SendAndWait(HttpRequest request) {
        std::optional<HttpResponse> got;
        client_.Send(std::move(request), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(app_.RunUntilRealtime([&] { return got.has_value(); }, std::chrono::seconds(10)))
            << "no completion";
        return got.value_or(HttpResponse{});
    }
    bool RunUntil(const std::function<bool()>& done) {
        return app_.RunUntilRealtime(done, std::chrono::seconds(10));
    }

    engine::testing::HeadlessApp app_;
    LoopbackServer server_;
    HttpClient client_;
};

}  // namespace engine::net::testsupport
