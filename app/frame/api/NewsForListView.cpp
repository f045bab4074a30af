/*
 * Pairs a news item with its stored read mark, copied at creation, so later preference changes
 * don't reach it.
 */
#include "app/frame/api/NewsForListView.h"

#include "app/frame/CommonDataProvider.h"

namespace mirova {

NewsForListView NewsForListView::Create(const News& news) {
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider().NewsPreference().NewsPrefs(news.NewsId);
    return NewsForListView(news, prefs.GetValue());
}

}  // namespace mirova
