#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Texture;
}  // namespace engine

namespace mirova {

// The shop's strip of event banners. One banner shows at a time; after
// ShowBannerDuration seconds of unpaused time it slides on to the next, a
// horizontal drag pulls the strip with the finger and completes or cancels the
// change, and a tap on a shown banner publishes its event page address.
//
// Three images serve any number of banners: the current one in the middle and
// the previous and next beside it, all under `_swipeRoot`. A change moves the
// root by one banner spacing, advances the index, puts the root back and gives
// the images their new pictures. Scene data must place the root's rest position
// on the current image, the next image one spacing to its right and the
// previous one the same spacing to its left.
class EventBannerUI : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    enum class Direction { Prev = 0, Next = 1 };

    // One banner: its picture (from the asset server's event folder) and its event page.
    class BannerData {
    public:
        // Asks the existing thumbnail cache for the picture; the first texture
        // that arrives becomes the sprite and later ones are ignored.
        BannerData(int id, std::string bannerUrl, const std::string& eventPageUrl);
        ~BannerData();
        BannerData(const BannerData&) = delete;
        BannerData& operator=(const BannerData&) = delete;

        // Ends the picture subscription and destroys the sprite (and the picture,
        // which belongs to the banner since it is not cached).
        void Dispose();
        bool isReady() const { return ready_; }

        int id = 0;
        std::string eventPageUrl;
        std::string bannerUrl;
        engine::Ref<engine::Sprite> bannerSprite;
        std::optional<engine::Disposable> disposer;

    private:
        void TakeTexture(engine::Texture* texture);

        engine::Ref<engine::Texture> texture_;
        bool ready_ = false;
        bool disposed_ = false;
    };

    EventBannerUI();
    ~EventBannerUI() override;

    // Releases every banner, starts an empty list and resumes the timer.
    void InitializeBanners();
    // Nothing for an empty picture name.
    void AddBannerData(const std::string& assetUrl, const std::string& eventPage);
    // The event page address of each tap on a shown banner.
    const engine::Subject<std::string>& OnClickBanner() const { return onClickBannerSubject; }

    bool isPause() const { return _isPause; }
    void setIsPause(bool value) { _isPause = value; }

    // A pull as a drag's end starts it, without the drag's checks.
    void DoPull(float normalDeltaX);

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // Read-outs for views and tests.
    int CurrentIndex() const { return currentIndex; }
    void SetCurrentIndex(int index) { currentIndex = index; }
    // Null after a release, until the next InitializeBanners.
    const std::vector<std::shared_ptr<BannerData>>* BannerDatas() const {
        return _bannerDatas ? &*_bannerDatas : nullptr;
    }
    bool IsSliding() const { return slideSyncFlag; }
    bool IsDragging() const { return isDrag; }

    engine::Sprite* Banner() const;
    void SetBanner(engine::Sprite* sprite);
    engine::Sprite* BannerPrev() const;
    void SetBannerPrev(engine::Sprite* sprite);
    engine::Sprite* BannerNext() const;
    void SetBannerNext(engine::Sprite* sprite);

    // Settings (scene data).
    float _swipeThreshold = 0.1f;
    engine::Ref<engine::RectTransform> _swipeRoot;
    float _swipeDuration = 0.5f;
    engine::Ref<engine::Image> _BannerImage;
    engine::Ref<engine::Image> _BannerPrevImage;
    engine::Ref<engine::Image> _BannerNextImage;
    float ShowBannerDuration = 7.5f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int Count() const;
    int nextIndex() const;
    int prevIndex() const;
    BannerData* currentBanner() const;
    BannerData* nextBanner() const;
    BannerData* prevBanner() const;
    bool bannerDatasIsReady();
    bool currentBannerIsReady();
    static bool IsReady(const BannerData* banner) { return banner && banner->isReady(); }

    void releaseBannerData();
    void applyBannerImage();
    static void ShowOn(engine::Image* image, const BannerData* banner);
    glm::vec2 AnchoredOf(const engine::Ref<engine::Image>& image) const;
    void SetRoot(glm::vec2 position);
    void calcPullBanner(float p);
    float DragFraction(glm::vec2 position) const;

    engine::Task<> SetUp(engine::CancellationToken ct);
    engine::Task<> updateBanner(engine::CancellationToken ct);
    engine::Task<> Yield(float duration, engine::CancellationToken ct, bool syncFlag);
    engine::Task<> slideBanner(Direction dir, float duration, engine::CancellationToken ct);
    engine::Task<> pullBanner(bool reverse, float pos, float duration, engine::CancellationToken ct);

    std::optional<std::vector<std::shared_ptr<BannerData>>> _bannerDatas;
    int currentIndex = 0;
    bool _isPause = false;
    engine::Subject<std::string> onClickBannerSubject;
    bool slideSyncFlag = false;
    glm::vec2 startTouch{0};
    glm::vec2 lastTouch{0};
    bool isDrag = false;
    engine::CancellationToken lifetime;
};

}  // namespace mirova
