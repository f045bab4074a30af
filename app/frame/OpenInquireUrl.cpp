/*
 * Builds the support address from the configured site and hands it to the external browser. A
 * failed start is logged and does not hold up the flow.
 */
#include "app/frame/OpenInquireUrl.h"

#include "app/frame/AppLinks.h"
#include "engine/core/Log.h"
#include "engine/platform/ExternalBrowser.h"

namespace mirova {

std::string OpenInquireUrl::LUMO_CONTACT_URL() {
    std::string site = AppLinks::Read().webSiteUrl;
    while (!site.empty() && site.back() == '/') site.pop_back();
    // Trailing slashes are already cut, so a site ending in "//" still joins with a single slash.
    return site + "/support";
}

void OpenInquireUrl::OnStateBegin() {
    const auto result = engine::ExternalBrowser::Open(LUMO_CONTACT_URL());
    if (!result.started)
        engine::Log::Warning("OpenInquireUrl: the support page is not opened: {}", result.error);
    TransitionNextState();
}

}  // namespace mirova
