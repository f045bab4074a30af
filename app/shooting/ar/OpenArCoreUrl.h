#pragma once

#include <string>

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Opens the store page of the platform's AR service in the browser and moves
// on at once. The address comes from the settings "AR/ARServiceStore": the
// store's app page ("storeUrl", ending in "/store/apps/details") and the
// service's package name ("packageName"), joined as storeUrl?id=packageName.
class OpenArCoreUrl : public SingleStateBehaviour {
public:
    static constexpr const char* SETTINGS_PATH = "AR/ARServiceStore";

    // The page's address; empty (and why, logged) when the settings are
    // missing or the package name is not one.
    static std::string StoreUrl();

    void OnStateBegin() override;
};

}  // namespace mirova
