#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Rebuilds the owned-asset list models of the displayed character and hands them to the characters
// panel, which refills the list of its toggle's current side; then moves on.
class PrepareHomeCharacters : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    void PrepareSelectedIcons();
};

// The same rebuild and hand-over, under the name the graph uses after a change on the panel.
class PrepareHomeCharactersContent : public PrepareHomeCharacters {};

}  // namespace mirova
