/*
 * Turns taps on the news list panel into graph moves while the state is current. A tap runs
 * through ReadNews, which fills the output slot, stores the read mark and replaces the shared list
 * before it leaves. The close button goes straight to its link and touches no data.
 */
#include "app/home/states/NewsListIdleEventListener.h"

#include "app/frame/CommonDataProvider.h"
#include "app/frame/FollowLink.h"
#include "app/frame/api/NewsForListViewList.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewNews.h"
#include "engine/core/Log.h"

namespace mirova {

void NewsListIdleEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    auto* news = canvas ? canvas->GetHomeViewNews() : nullptr;
    if (!news) {
        engine::Log::Warning("{}: the news list panel is missing", Label());
        return;
    }
    // The callback holds a Ref and tests it on each tap, so a tap after the state is gone does
    // nothing.
    engine::Ref<NewsListIdleEventListener> self(this);
    subscriptions.Add(news->OnNewsSelected().Subscribe([self](const News& picked) {
        if (auto* s = self.Get()) s->ReadNews(picked);
    }));
    subscriptions.Add(
        news->OnCloseButtonChanged().Subscribe(FollowLink(this, &NewsListIdleEventListener::closeSelected)));
}

void NewsListIdleEventListener::OnStateEnd() {
    subscriptions.Clear();
}

void NewsListIdleEventListener::ReadNews(const News& news) {
    // The slot gets its own copy, because the reference belongs to whoever raised the tap.
    selectedMarketItem.Set(std::make_shared<News>(news));
    auto& hub = CommonDataProvider::Instance();
    // Stored ahead of the rebuild, so the new list is made when this news already counts as read.
    hub.PrefsDataProvider().NewsPreference().NewsPrefs(news.NewsId).SetValue(true);
    // A new list object: the views follow the property by identity.
    hub.SetNewsForListViewList(
        std::make_shared<NewsForListViewList>(NewsForListViewList::Create(hub.NewsList.get())));
    // Comes last, so the next state finds the slot and the shared list already updated.
    Transition(newsSelected);
}

}  // namespace mirova
