#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
class Texture;
}  // namespace engine

namespace mirova {

// The banner picture of a loading overlay: each showing advances to the next
// picture of the event image catalogue, in catalogue order, wrapping at the
// end, as soon as that picture's file is on the device; until then, and with
// an empty catalogue, the default picture stays.
class ViewLoading : public engine::Component {
public:
    // One catalogue picture as the overlay needs it.
    struct CatalogEntry {
        bool isDownload = false;    // the file is on the device
        std::string filePathNoUri;  // where it is
    };
    // The catalogue's entries, in order. The event image catalogue installs
    // its source; without one the catalogue counts as empty.
    using CatalogSource = std::function<std::vector<CatalogEntry>()>;
    static void SetCatalogSource(CatalogSource source);

    struct Banner {
        engine::Ref<engine::Sprite> sprite;
        engine::Ref<engine::Texture> texture2D;
        bool isDisposable = false;
        std::optional<CatalogEntry> item;
        bool isPrepare() const { return static_cast<bool>(sprite); }
    };

    engine::Ref<engine::Sprite> defaultSprite;
    engine::Ref<engine::Image> bannerImage;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

    int CurrentIndex() const { return curIndex; }
    const Banner* CurrentBanner() const { return currentBanner.get(); }
    const Banner* NextBanner() const { return nextBanner.get(); }

private:
    void ShowOrder();
    // Reads and decodes the entry's file when needed; whether a sprite now exists.
    static bool CheckPrepare(Banner& banner);
    static void Dispose(Banner& banner);

    std::shared_ptr<Banner> defaultBanner;
    std::shared_ptr<Banner> currentBanner;
    std::shared_ptr<Banner> nextBanner;
    int curIndex = -2;
};

}  // namespace mirova
