/*
 * Builds a news item, turning its numeric kind into display text once.
 */
#include "app/frame/api/News.h"

#include "app/frame/api/NewsType.h"

namespace mirova {

// Inside the class, NewsType means the string member, so the type needs its mirova:: qualifier.
News::News(std::int32_t newsId, int newsType, std::string title, std::string displayMessage,
           std::string displayDate)
    : NewsId(newsId),
      NewsType(mirova::NewsType::Text(newsType)),
      Title(std::move(title)),
      DisplayMessage(std::move(displayMessage)),
      DisplayDate(std::move(displayDate)) {}

}  // namespace mirova
