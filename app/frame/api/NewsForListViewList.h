#pragma once

#include <vector>

#include "app/frame/api/NewsForListView.h"
#include "app/frame/api/NewsList.h"

namespace mirova {

// The news list with read marks.
class NewsForListViewList {
public:
    explicit NewsForListViewList(std::vector<NewsForListView> list) : list(std::move(list)) {}
    // Every item of the list, in order; an empty list when there is none.
    static NewsForListViewList Create(const NewsList* newsList);

    const std::vector<NewsForListView>& GetList() const { return list; }
    // True when every item is read (and for an empty list).
    bool HasAlreadyReadAllNews() const;

private:
    std::vector<NewsForListView> list;
};

}  // namespace mirova
