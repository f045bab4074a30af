#pragma once

#include <string>

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Opens the support page (the path "/support" of the service's web site, a setting) in the
// browser, then moves on.
class OpenInquireUrl : public SingleStateBehaviour {
public:
    // The support page's address.
    static std::string LUMO_CONTACT_URL();

    void OnStateBegin() override;
};

}  // namespace mirova
