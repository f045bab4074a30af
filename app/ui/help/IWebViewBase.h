#pragma once

#include <string>

#include "engine/rx/Subject.h"

namespace engine {
class GameObject;
}

namespace mirova {

// A web page view: embedded in a screen rectangle, or the system's safe browser view.
class IWebViewBase {
public:
    virtual ~IWebViewBase() = default;
    virtual void AddComponent(engine::GameObject* object, const std::string& url) = 0;
    // Shows the page; the subject carries the page's messages of the reaction scheme.
    virtual engine::Subject<std::string> OpenURL(const std::string& url,
                                                 const std::string& reactionScheme) = 0;
    virtual void CloseBrowser() = 0;
};

}  // namespace mirova
