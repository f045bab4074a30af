/*
 * Answers a view's questions about one image from the shared ImageInfo, asking the catalogue
 * component for the path only while that component still exists.
 */
#include "app/assets/CatalogItem.h"

#include "app/assets/Catalog.h"

namespace mirova {

CatalogItem::CatalogItem(Catalog* owner, std::shared_ptr<ImageInfo> info)
    : catalog(owner), imageInfo(std::move(info)) {}

std::string CatalogItem::name() const {
    return imageInfo ? imageInfo->Name() : std::string();
}

bool CatalogItem::isDownload() const {
    return imageInfo && imageInfo->IsDownload;
}

std::string CatalogItem::filePathNoUri() const {
    const Catalog* owner = catalog.Get();
    return owner && imageInfo ? owner->ConvertImageFilePath(*imageInfo) : std::string();
}

std::string CatalogItem::filePath() const {
    // An empty path still gets the prefix, so test filePathNoUri() for emptiness.
    return Catalog::toUri(filePathNoUri());
}

}  // namespace mirova
