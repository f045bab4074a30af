#pragma once

#include <functional>

#include "app/frame/ProvisioningData.h"
#include "app/frame/WebRequestStateBehaviour.h"
#include "app/frame/api/MirovaWebApiException.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The title's state that reads the provisioning file of this build (storage URL and key from
// ApplicationConfigs) when it begins. A file whose api is "out" shows the exit page and the
// state stays; any other record becomes the shared Provisioning and the state follows its
// success link. Every failure shows code 1002 with the sub-code 24001-999.
class GetProvisioningForS3 : public WebRequestStateBehaviour {
public:
    // Shows the title's exit page (the title's navigator sets it).
    std::function<void()> gotoExitAppInfo;

    void OnStateBegin() override;

    // Reads the file and hands it to ResultAction or NetworkError. Ends quietly when the state
    // is destroyed meanwhile.
    engine::Task<> FindSettingJsonText();
    void ResultAction(const ProvisioningData& data);
    void NetworkError(const MirovaWebApiException& exception);
};

}  // namespace mirova
