#pragma once

#include <vector>

#include "app/frame/api/News.h"

namespace mirova {

// The news of the last news request, newest first.
class NewsList {
public:
    explicit NewsList(std::vector<News> list) : list(std::move(list)) {}
    const std::vector<News>& GetList() const { return list; }

private:
    std::vector<News> list;
};

}  // namespace mirova
