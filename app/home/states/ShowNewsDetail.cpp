/*
 * Fills the news detail panel from the slot, then navigates to it and moves on. When the panel or
 * the news is missing it logs which one, and the navigation and transition still happen.
 */
#include "app/home/states/ShowNewsDetail.h"

#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewNewsDetail.h"
#include "engine/core/Log.h"

namespace mirova {

void ShowNewsDetail::OnStateBegin() {
    auto* canvas = HomeCanvas::Instance(false);
    auto* detail = canvas ? canvas->GetHomeViewNewsDetail() : nullptr;
    const auto& news = selectedNews.Get();
    if (detail && news) {
        detail->PrepareView(*news);
    } else {
        engine::Log::Warning("{}: {}", Label(),
                             detail ? "no news was picked" : "the news detail panel is missing");
    }
    HomeUiNavigator::GotoNewsDetail();
    TransitionNextState();
}

}  // namespace mirova
