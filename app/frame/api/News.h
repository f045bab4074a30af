#pragma once

#include <cstdint>
#include <string>

namespace mirova {

// One news item as the home screen shows it.
class News {
public:
    // The kind is stored as its shown name (NewsType::Text).
    News(std::int32_t newsId, int newsType, std::string title, std::string displayMessage,
         std::string displayDate);

    std::int32_t NewsId;
    std::string NewsType;
    std::string Title;
    std::string DisplayMessage;
    std::string DisplayDate;  // "yyyy/MM/dd"
};

}  // namespace mirova
