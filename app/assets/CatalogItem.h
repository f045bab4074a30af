#pragma once

#include <memory>
#include <string>

#include "app/assets/ImageInfo.h"
#include "engine/core/Object.h"

namespace mirova {

class Catalog;

// One entry of the event image catalogue, as views receive it.
class CatalogItem {
public:
    CatalogItem(Catalog* catalog, std::shared_ptr<ImageInfo> imageInfo);

    // The image's name on the device.
    std::string name() const;
    // Whether the image's file is in the storage folder.
    bool isDownload() const;
    // The image's file on the device ("" once the catalogue is gone).
    std::string filePathNoUri() const;
    // The same as an address ("jar:file://" and the path).
    std::string filePath() const;

    engine::Ref<Catalog> catalog;
    std::shared_ptr<ImageInfo> imageInfo;
};

}  // namespace mirova
