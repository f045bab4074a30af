/*
 * Asks the web API for the news as soon as the state begins. A reply replaces the shared news list
 * and the view list built from it, and then moves the graph on. A failure goes to ErrorAction with
 * the GetHome sub code and the response code.
 */
#include "app/home/states/WebRequestGetHome.h"

#include <memory>

#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorSubCode.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/MirovaWebApiSubCode.h"
#include "app/frame/api/NewsForListViewList.h"
#include "app/frame/api/NewsList.h"
#include "app/frame/api/RequestNews.h"
#include "engine/core/GameObject.h"

namespace mirova {

void WebRequestGetHome::OnStateBegin() {
    WebRequestStateBehaviour::OnStateBegin();
    TryWebRequest();
}

void WebRequestGetHome::TryWebRequest() {
    engine::Ref<WebRequestGetHome> self(this);
    auto onResult = [self](const std::optional<std::vector<News>>& news) {
        // The reply can come after this state is gone; the reference then yields null and nothing
        // is stored.
        auto* s = self.Get();
        if (s == nullptr) return;
        auto& data = CommonDataProvider::Instance();
        // A reply without a value becomes an empty list, not a null one. This must come first, as
        // the view list is created from it.
        data.NewsList = std::make_shared<NewsList>(news.value_or(std::vector<News>{}));
        // A new list object, so the views bound to it see the change.
        data.SetNewsForListViewList(
            std::make_shared<NewsForListViewList>(NewsForListViewList::Create(data.NewsList.get())));
        s->statusCode = StatusCode::InstanceSuccess();
        s->TransitionSuccessStateForApi();
    };
    auto onError = [self](const MirovaWebApiException& e) {
        if (auto* s = self.Get()) {
            s->ErrorAction(ErrorMessage::InstanceByErrorCode(
                ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString(MakeSubCodeText(
                                                    MirovaWebApiSubCode::GetHome, e.responseCode()))));
        }
    };
    auto request = std::make_shared<RequestNews>(onResult, onError);
    MirovaWebApi::SendRequestAsync(request, engine::Ref<engine::Object>(GetGameObject())).Forget();
}

}  // namespace mirova
