#pragma once

#include <memory>
#include <string>

namespace mirova {

// One row of the help table: a title, an optional picture (a path of the app's
// resources) and a text with "\n" line breaks, which may hold rich-text markup.
class HelpSubContentData {
public:
    static constexpr const char* DETAIL_IMAGE_FOLDER = "Images/Home/Help/Content/";

    HelpSubContentData(std::string name, std::string detailImageUrl, std::string detailText)
        : name(std::move(name)),
          detailImageUrl(std::move(detailImageUrl)),
          detailText(std::move(detailText)) {}

    // A row without a picture.
    static std::shared_ptr<HelpSubContentData> Instance(std::string name, std::string detailText) {
        return std::make_shared<HelpSubContentData>(std::move(name), std::string(), std::move(detailText));
    }
    // A row with the picture of that name in the help pictures' folder.
    static std::shared_ptr<HelpSubContentData> Instance(std::string name, const std::string& detailImageName,
                                                        std::string detailText) {
        return std::make_shared<HelpSubContentData>(std::move(name), DETAIL_IMAGE_FOLDER + detailImageName,
                                                    std::move(detailText));
    }

    const std::string& GetName() const { return name; }
    const std::string& GetDetailImageUrl() const { return detailImageUrl; }
    const std::string& GetDetailText() const { return detailText; }

private:
    std::string name;
    std::string detailImageUrl;
    std::string detailText;
};

}  // namespace mirova
