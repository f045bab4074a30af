#pragma once

#include <memory>
#include <string>

namespace engine::web {

// The system's safe browser view for a page outside the app. On the desktop
// that is the user's own browser: Show hands the address to it (http and
// https only). The browser is the user's from then on, so Dismiss only lets
// go of the view; it cannot close the user's window.
class SafeBrowser {
public:
    static std::unique_ptr<SafeBrowser> Create(std::string url);

    // True when the browser was started.
    bool Show();
    void Dismiss();

    const std::string& Url() const { return url_; }
    bool IsShown() const { return shown_; }

private:
    explicit SafeBrowser(std::string url) : url_(std::move(url)) {}
    std::string url_;
    bool shown_ = false;
};

}  // namespace engine::web
