#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Makes sure the thumbnail package's manifest is on the device and read by the
// store (downloading it when needed), then moves on. A failure is shown by its
// code through the error target, and the state stays.
class LoadThumbnailAssetPackageFile : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
