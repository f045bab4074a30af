#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/help/HelpContentData.h"

namespace mirova {

// The built-in help table, read from the content file "Help/HelpContents"
// (docs/formats/help-contents.md). Each Instance() builds it anew; the
// placeholder "{supportUrl}" in a text becomes the support page's address.
class HelpContentDataList {
public:
    static constexpr const char* CONTENT_PATH = "Help/HelpContents";
    static constexpr const char* SUPPORT_URL_PLACEHOLDER = "{supportUrl}";

    explicit HelpContentDataList(std::vector<std::shared_ptr<HelpContentData>> list)
        : list(std::move(list)) {}

    // Empty (with an error logged) when the file is missing or cannot be read.
    static std::shared_ptr<HelpContentDataList> Instance();

    const std::vector<std::shared_ptr<HelpContentData>>& GetArray() const { return list; }

private:
    std::vector<std::shared_ptr<HelpContentData>> list;
};

}  // namespace mirova
