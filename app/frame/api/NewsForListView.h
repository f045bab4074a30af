#pragma once

#include "app/frame/api/News.h"

namespace mirova {

// A news item with its read mark, for the news list.
class NewsForListView {
public:
    NewsForListView(News news, bool alreadyRead) : news(std::move(news)), alreadyRead(alreadyRead) {}
    // The read mark comes from the news-read preference of the item's id.
    static NewsForListView Create(const News& news);

    const News& GetNews() const { return news; }
    bool AlreadyRead() const { return alreadyRead; }
    bool IsSame(const NewsForListView& other) const { return news.NewsId == other.news.NewsId; }

private:
    News news;
    bool alreadyRead;
};

}  // namespace mirova
