#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the movie preview ("MovieShootPreview"); next.
class ShowMovieShootPreview : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
