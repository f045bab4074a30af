#pragma once

#include <string>

namespace mirova {

// What a push button of a costume list shows.
class IPushThumbnailButtonData {
public:
    virtual ~IPushThumbnailButtonData() = default;
    virtual std::string GetName() const = 0;
    virtual std::string GetThumbnail() const = 0;
    virtual bool IsDownloaded() const = 0;
    virtual bool IsSelected() const = 0;
};

}  // namespace mirova
