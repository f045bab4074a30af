#include "app/shooting/capture/SaveImageToCameraRole.h"

#include "app/shooting/capture/SaveImageToCamerarole.h"

namespace mirova {

void SaveImageToCameraRole::OnStateBegin() {
    engine::Ref<SaveImageToCameraRole> self(this);
    const std::uint64_t visit = VisitNumber();
    auto done = [self, visit](bool saved) {
        auto* s = self.Get();
        // A result that arrives after the graph moved on belongs to no visit.
        if (!s || s->VisitNumber() != visit) return;
        if (saved)
            s->TransitionNextState();
        else
            s->Transition(s->errorToState);
    };
    SaveImageToCamerarole::Instance(true)->Invoke(makedPreviewTexture.Get().Get(), done);
}

}  // namespace mirova
