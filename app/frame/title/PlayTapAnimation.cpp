/*
 * Starts the pulse and follows the next link at once, without waiting for the pulse to end; a
 * missing canvas, view or logo skips just the animation.
 */
#include "app/frame/title/PlayTapAnimation.h"

#include "app/frame/title/TitleCanvasBehaviour.h"

namespace mirova {

void PlayTapAnimation::OnStateBegin() {
    auto* canvas = TitleCanvasBehaviour::Find("PlayTapAnimation");
    auto* view = canvas ? canvas->GetTitleMainViewBehaviour() : nullptr;
    if (auto* logo = view ? view->GetTitleLogoAnimator() : nullptr) logo->PlayTapAnimation();
    TransitionNextState();
}

}  // namespace mirova
