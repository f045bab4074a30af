/*
 * Builds the marked list with one preference lookup per item, then answers from those copied marks
 * whether anything is unread.
 */
#include "app/frame/api/NewsForListViewList.h"

#include <algorithm>

namespace mirova {

NewsForListViewList NewsForListViewList::Create(const NewsList* newsList) {
    std::vector<NewsForListView> list;
    if (newsList) {
        for (const auto& news : newsList->GetList()) list.push_back(NewsForListView::Create(news));
    }
    return NewsForListViewList(std::move(list));
}

bool NewsForListViewList::HasAlreadyReadAllNews() const {
    // Stops at the first unread item.
    return std::all_of(list.begin(), list.end(), [](const NewsForListView& n) { return n.AlreadyRead(); });
}

}  // namespace mirova
