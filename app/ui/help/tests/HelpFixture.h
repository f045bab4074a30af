/*
 * Gives each test a headless app over copied content, a sandbox server, an HTTP client for the web
 * views and a shell script in place of the browser. TearDown takes them apart so that shared
 * pointers are cleared before the objects behind them go. Tests drive the app through RunUntil and
 * read what the script was given from a text file. SetFormUrl and FormUrl need the running server,
 * since both build on its base address.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/account/CredentialManager.h"
#include "app/account/PlatformCredentialManager.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/ui/help/RegisterHelpComponents.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/ExternalBrowser.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/RegisterUi.h"
#include "engine/web/CookieJar.h"
#include "engine/web/WebView.h"
#include "tools/sandbox/SandboxServer.h"

namespace helptest {

namespace fs = std::filesystem;

// The app's help and config content in a folder of the test's own, the
// sandbox serving the inquiry form page on loopback, and a browser opener
// that writes down each address it is handed.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = temp.Path() / "content";
        fs::create_directories(content);
        // Copied rather than used in place, so that a test may remove or damage a content file.
        for (const char* folder : {"Config", "Help"})
            fs::copy(fs::path(MIROVA_CONTENT_DIR) / folder, content / folder, fs::copy_options::recursive);
        tree = temp.Path() / "server";
        fs::create_directories(tree / "Help");
        // The form is the only page put into the server's tree, so a request for another name
        // under Help is a failed load.
        fs::copy_file(fs::path(MIROVA_CONTENT_DIR) / "Help" / "InquiryForm.html",
                      tree / "Help" / "InquiryForm.html");

        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, content);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        mirova::RegisterHelpComponents();
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");
        mirova::CredentialManager::SetInstance(std::make_unique<mirova::PlatformCredentialManager>(
            std::make_unique<engine::FileCredentialStore>(temp.Path() / "credentials")));
        // These caches and instances are static and would otherwise carry values over from an
        // earlier test in the same process.
        mirova::MirovaWebApi::ResetCacheForTests();
        mirova::CommonDataProvider::ResetInstanceForTests();

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        // Only a raw pointer is handed over; the fixture keeps ownership and has to clear it
        // before the client is destroyed.
        engine::web::WebView::SetClient(http.get());

        opened = temp.Path() / "opened.txt";
        const fs::path opener = temp.Path() / "opener.sh";
        // The script appends its first argument and a line break to the file, so each opening adds
        // one line. The temporary stream closes at the end of the statement, which leaves the
        // script complete before it is made executable.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        ::chmod(opener.c_str(), 0700);
        engine::ExternalBrowser::SetOpener(opener);
        engine::web::CookieJar::Clear();
    }
    void TearDown() override {
        engine::ExternalBrowser::SetOpener({});
        engine::web::WebView::SetClient(nullptr);
        // The client goes only after the web views have let go of it, and before the server it
        // talks to.
        http.reset();
        server.reset();
        mirova::CommonDataProvider::ResetInstanceForTests();
        mirova::MirovaWebApi::ResetCacheForTests();
        mirova::CredentialManager::SetInstance(nullptr);
        app.reset();
        engine::Preferences::Close();
    }

    void SetFormUrl(const std::string& url) {
        mirova::CommonDataProvider::Instance().SetProvisioning(
            mirova::Provisioning(mirova::ProvisioningType::Develop, server->BaseUrl() + "/api",
                                 server->BaseUrl() + "/assets", url));
    }
    std::string FormUrl() const { return server->BaseUrl() + "/assets/Help/InquiryForm.html"; }

    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(5));
    }
    // The addresses handed to the browser so far, one a line.
    std::string Opened() const {
        // Before the first opening the file does not exist; the stream then yields no characters
        // and the result is an empty string.
        std::ifstream in(opened);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool WaitForOpened(int lines) {
        return RunUntil([&] {
            const std::string text = Opened();
            // Line ends are counted, not text, so an address still being written without its line
            // break does not count yet.
            return std::count(text.begin(), text.end(), '\n') >= lines;
        });
    }

    // Declared first and so destroyed last, after the members that work with files in this folder.
    engine::testing::TempDir temp;
    fs::path content, tree, opened;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
};

}  // namespace helptest
