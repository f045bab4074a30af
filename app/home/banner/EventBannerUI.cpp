/*
 * Runs a looping strip of pictures on three images and one moving root. Each banner added to the
 * list requests its own picture; Start launches SetUp, which waits for the first pictures and then
 * hands over to the endless updateBanner loop. That loop and the drag handlers both change
 * currentIndex and the root, through slideBanner and pullBanner. They are kept apart by
 * slideSyncFlag, which makes the drag handlers ignore input during a movement, and by isDrag,
 * which together with it holds the loop's timer at zero. Coroutines take the token made in Awake,
 * so they end with the component.
 */
#include "app/home/banner/EventBannerUI.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/assets/GenerateAssetUrl.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace mirova {

// --- BannerData ------------------------------------------------------------------------------

EventBannerUI::BannerData::BannerData(int id, std::string bannerUrl, const std::string& eventPageUrl)
    : id(id),
      eventPageUrl(GenerateAssetUrl::GenerateEventUrl(eventPageUrl, ".html")),
      bannerUrl(std::move(bannerUrl)) {
    // The cache is made by the screens that show thumbnails before the shop; the strip never makes it.
    auto* cache = ThumbnailContainer::Instance(false);
    // Returning here leaves ready_ false for good, so the strip treats this banner as one whose
    // picture has not arrived.
    if (!cache) {
        engine::Log::Error("event banner: no thumbnail cache for \"{}\"; the banner stays empty",
                           this->bannerUrl);
        return;
    }
    // The stored bannerUrl is read through this-> because the parameter of the same name has been
    // moved from.
    auto subject = cache->GetEventTexture(this->bannerUrl, false, false);
    disposer = subject.Subscribe(
        [this](const engine::Ref<engine::Texture>& texture) { TakeTexture(texture.Get()); });
    // A picture handed over at once (already cached by another caller) ended the wait already.
    if (ready_ && disposer) {
        disposer->Dispose();
        disposer.reset();
    }
}

// After an explicit Dispose this second call finds the subscription, sprite and texture already
// cleared and has nothing left to destroy.
EventBannerUI::BannerData::~BannerData() {
    Dispose();
}

void EventBannerUI::BannerData::TakeTexture(engine::Texture* texture) {
    // One picture per banner: a null, a second texture or one arriving after Dispose is dropped,
    // so no sprite is made that nobody would destroy.
    if (!texture || ready_ || disposed_) return;
    auto* sprite = engine::Sprite::Create(
        texture,
        engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        glm::vec2(0, 0));
    // Without a sprite the banner stays unready and keeps its subscription, so a later texture can
    // still fill it.
    if (!sprite) return;
    texture_ = engine::Ref<engine::Texture>(texture);
    bannerSprite = engine::Ref<engine::Sprite>(sprite);
    ready_ = true;
    if (disposer) {
        disposer->Dispose();
        disposer.reset();
    }
}

void EventBannerUI::BannerData::Dispose() {
    // Set before anything is torn down, so that TakeTexture refuses a delivery from here on.
    disposed_ = true;
    if (disposer) {
        disposer->Dispose();
        disposer.reset();
    }
    // Cleared before the sprite goes, so IsReady stops offering this banner to the images and to
    // taps.
    ready_ = false;
    if (auto* sprite = bannerSprite.Get()) engine::Destroy(sprite);
    bannerSprite = {};
    // Loaded without caching, the picture is the banner's own, unless the cache took it meanwhile.
    if (auto* texture = texture_.Get()) {
        engine::Texture* cached = nullptr;
        auto* cache = ThumbnailContainer::Instance(false);
        // Compares the pointer as well as the name: the cache may hold a different texture under
        // the same name, and then this one still belongs to the banner.
        const bool inCache = cache && cache->GetCacheTexture(bannerUrl, cached) && cached == texture;
        if (!inCache) engine::Destroy(texture);
    }
    texture_ = {};
}

// --- EventBannerUI ---------------------------------------------------------------------------

EventBannerUI::EventBannerUI() : _bannerDatas(std::vector<std::shared_ptr<BannerData>>{}) {}

EventBannerUI::~EventBannerUI() = default;

void EventBannerUI::VisitFields(engine::FieldVisitor& v) {
    v.Field("_swipeThreshold", _swipeThreshold);
    v.Field("_swipeRoot", _swipeRoot);
    v.Field("_swipeDuration", _swipeDuration);
    v.Field("_BannerImage", _BannerImage);
    v.Field("_BannerPrevImage", _BannerPrevImage);
    v.Field("_BannerNextImage", _BannerNextImage);
    v.Field("ShowBannerDuration", ShowBannerDuration);
}

// The index is left alone. If it lies past the end of the new list, bannerDatasIsReady puts it
// back to 0.
void EventBannerUI::InitializeBanners() {
    releaseBannerData();
    _bannerDatas.emplace();
    _isPause = false;
}

void EventBannerUI::AddBannerData(const std::string& assetUrl, const std::string& eventPage) {
    if (assetUrl.empty()) return;
    // After a release the list is absent until InitializeBanners; a banner added then starts a new one.
    if (!_bannerDatas) _bannerDatas.emplace();
    // Banners are only appended, so the id equals the banner's position in the list; skipped empty
    // names use up no id.
    const int id = static_cast<int>(_bannerDatas->size());
    _bannerDatas->push_back(std::make_shared<BannerData>(id, assetUrl, eventPage));
}

int EventBannerUI::Count() const {
    return _bannerDatas ? static_cast<int>(_bannerDatas->size()) : 0;
}
// With 4 banners, index 3 gives (3 + 1) % 4 = 0. An empty list gives 0, which avoids a division by
// zero.
int EventBannerUI::nextIndex() const {
    const int count = Count();
    return count == 0 ? 0 : (currentIndex + 1) % count;
}
// Adding count before subtracting keeps the operand from going negative: index 0 of 4 gives (0 + 4
// - 1) % 4 = 3. With a single banner both neighbours are banner 0.
int EventBannerUI::prevIndex() const {
    const int count = Count();
    return count == 0 ? 0 : (currentIndex + count - 1) % count;
}
// Checks the range because the index can be out of date after a refill or a SetCurrentIndex;
// callers must accept null.
EventBannerUI::BannerData* EventBannerUI::currentBanner() const {
    const int count = Count();
    if (count == 0 || currentIndex < 0 || currentIndex >= count) return nullptr;
    return (*_bannerDatas)[static_cast<std::size_t>(currentIndex)].get();
}
EventBannerUI::BannerData* EventBannerUI::nextBanner() const {
    return Count() == 0 ? nullptr : (*_bannerDatas)[static_cast<std::size_t>(nextIndex())].get();
}
EventBannerUI::BannerData* EventBannerUI::prevBanner() const {
    return Count() == 0 ? nullptr : (*_bannerDatas)[static_cast<std::size_t>(prevIndex())].get();
}

// Tells whether there is a banner at all, not whether pictures have arrived. It also repairs an
// index outside the list, so the wait conditions call it before they look at a neighbour.
bool EventBannerUI::bannerDatasIsReady() {
    const int count = Count();
    if (count == 0) return false;
    if (currentIndex >= count || currentIndex < 0) currentIndex = 0;
    return true;
}

bool EventBannerUI::currentBannerIsReady() {
    if (!bannerDatasIsReady()) return false;
    return IsReady(currentBanner());
}

engine::Sprite* EventBannerUI::Banner() const {
    return _BannerImage ? _BannerImage.Get()->GetSprite() : nullptr;
}
void EventBannerUI::SetBanner(engine::Sprite* sprite) {
    if (auto* image = _BannerImage.Get()) image->SetSprite(sprite);
}
engine::Sprite* EventBannerUI::BannerPrev() const {
    return _BannerPrevImage ? _BannerPrevImage.Get()->GetSprite() : nullptr;
}
void EventBannerUI::SetBannerPrev(engine::Sprite* sprite) {
    if (auto* image = _BannerPrevImage.Get()) image->SetSprite(sprite);
}
engine::Sprite* EventBannerUI::BannerNext() const {
    return _BannerNextImage ? _BannerNextImage.Get()->GetSprite() : nullptr;
}
void EventBannerUI::SetBannerNext(engine::Sprite* sprite) {
    if (auto* image = _BannerNextImage.Get()) image->SetSprite(sprite);
}

void EventBannerUI::releaseBannerData() {
    if (_bannerDatas) {
        // Disposed explicitly because BannerDatas() exposes the shared pointers: a copy held
        // elsewhere would otherwise keep the sprite and texture alive.
        for (auto& banner : *_bannerDatas) banner->Dispose();
    }
    _bannerDatas.reset();
    if (auto* image = _BannerImage.Get()) {
        image->SetSprite(nullptr);
        image->SetColor(engine::Color::Clear());
    }
}

// An unready or null banner clears the sprite and makes the image transparent; a ready one is
// drawn in white at full opacity.
void EventBannerUI::ShowOn(engine::Image* image, const BannerData* banner) {
    if (!image) return;
    engine::Sprite* sprite = IsReady(banner) ? banner->bannerSprite.Get() : nullptr;
    image->SetSprite(sprite);
    image->SetColor(sprite ? engine::Color::White() : engine::Color::Clear());
}

void EventBannerUI::applyBannerImage() {
    ShowOn(_BannerImage.Get(), currentBanner());
    ShowOn(_BannerNextImage.Get(), nextBanner());
    ShowOn(_BannerPrevImage.Get(), prevBanner());
}

// A missing image or rectangle counts as the origin, so an incomplete scene gives a wrong or zero
// slide distance instead of a crash.
glm::vec2 EventBannerUI::AnchoredOf(const engine::Ref<engine::Image>& image) const {
    auto* go = image ? image.Get()->GetGameObject() : nullptr;
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->AnchoredPosition() : glm::vec2(0);
}

void EventBannerUI::SetRoot(glm::vec2 position) {
    if (auto* root = _swipeRoot.Get()) root->SetAnchoredPosition(position);
}

void EventBannerUI::Awake() {
    // Has to exist before Start, which passes it to SetUp; pulls started by a drag use the same
    // token.
    lifetime = engine::GetCancellationTokenOnDestroy(this);
}

void EventBannerUI::Start() {
    if (auto* image = _BannerImage.Get()) {
        if (auto* button = image->GetGameObject()->GetComponent<engine::Button>()) {
            button->OnClick()
                .Subscribe([this](const engine::Unit&) {
                    // This check also guarantees that currentBanner() on the next line is not
                    // null.
                    if (!currentBannerIsReady()) return;
                    onClickBannerSubject.OnNext(currentBanner()->eventPageUrl);
                })
                .AddTo(this);
        }
    }
    SetUp(lifetime).Forget();
}

void EventBannerUI::OnDestroy() {
    releaseBannerData();
}

// Waits for the pictures one after another, so the current banner appears as soon as its own is
// in. The conditions are evaluated afresh, so a refill during the wait is followed. Automatic
// changes start only after all three have been shown.
engine::Task<> EventBannerUI::SetUp(engine::CancellationToken ct) {
    std::function<bool()> listReady = [this] { return bannerDatasIsReady(); };
    co_await engine::WaitUntil(listReady, ct);
    std::function<bool()> currentReady = [this] { return currentBannerIsReady(); };
    co_await engine::WaitUntil(currentReady, ct);
    ShowOn(_BannerImage.Get(), currentBanner());
    std::function<bool()> nextReady = [this] { return bannerDatasIsReady() && IsReady(nextBanner()); };
    co_await engine::WaitUntil(nextReady, ct);
    ShowOn(_BannerNextImage.Get(), nextBanner());
    std::function<bool()> prevReady = [this] { return bannerDatasIsReady() && IsReady(prevBanner()); };
    co_await engine::WaitUntil(prevReady, ct);
    ShowOn(_BannerPrevImage.Get(), prevBanner());
    updateBanner(ct).Forget();
}

// One round is wait, show, hold, slide. Only the current and the next picture are required, since
// those two are seen in the slide; an unready previous one is simply left transparent.
engine::Task<> EventBannerUI::updateBanner(engine::CancellationToken ct) {
    std::function<bool()> bothReady = [this] { return currentBannerIsReady() && IsReady(nextBanner()); };
    while (!ct.IsCancellationRequested()) {
        co_await engine::WaitUntil(bothReady, ct);
        applyBannerImage();
        co_await Yield(ShowBannerDuration, ct, true);
        co_await slideBanner(Direction::Next, _swipeDuration, ct);
    }
}

engine::Task<> EventBannerUI::Yield(float duration, engine::CancellationToken ct, bool syncFlag) {
    // Even a zero duration gives up one frame.
    if (duration <= 0) {
        co_await engine::NextFrame(engine::Phase::Update, ct);
        co_return;
    }
    float time = 0;
    while (time < duration) {
        // Pausing withholds the frame time but keeps what has been counted, so the hold resumes
        // where it stopped.
        if (!_isPause) time += engine::Time::DeltaTime();
        // Runs after the addition and regardless of the pause, so a drag or pull restarts the hold
        // and the full duration follows it.
        if (syncFlag && (slideSyncFlag || isDrag)) time = 0;
        co_await engine::NextFrame(engine::Phase::Update, ct);
    }
}

engine::Task<> EventBannerUI::slideBanner(Direction dir, float duration, engine::CancellationToken ct) {
    slideSyncFlag = true;
    const glm::vec2 from = AnchoredOf(_BannerImage);
    // The root moves opposite to the wanted image: with the next image at x = 1080 and the
    // previous at -1080, showing the next one takes the root from 0 to -1080, the previous image's
    // place.
    const glm::vec2 to = dir == Direction::Prev ? AnchoredOf(_BannerNextImage) : AnchoredOf(_BannerPrevImage);
    float t = 0;
    // Runs at least once, so a zero duration still places the root at the end, with f = 1.
    do {
        t += engine::Time::DeltaTime();
        const float f = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
        SetRoot(from + (to - from) * f);
        co_await engine::NextFrame(engine::Phase::Update, ct);
    } while (t < duration);
    // A refill during the slide may have emptied the list: the index stays for the readiness checks.
    if (Count() > 0) currentIndex = dir == Direction::Prev ? prevIndex() : nextIndex();
    // Resetting the root and changing the pictures happen with no await between them, so no frame
    // shows the old pictures at rest or the new ones displaced.
    SetRoot(from);
    applyBannerImage();
    // The flag stays set for one more frame, so a drag beginning in that frame is refused too.
    co_await engine::NextFrame(engine::Phase::Update, ct);
    slideSyncFlag = false;
}

// Signed share of the screen width, negative to the left: -300 pixels on a width of 1080 gives
// about -0.278. An unknown width gives 0, which counts as no movement.
float EventBannerUI::DragFraction(glm::vec2 position) const {
    const int width = engine::Screen::Width();
    return width > 0 ? (position.x - startTouch.x) / static_cast<float>(width) : 0.0f;
}

// A finger moving right (p > 0) pulls the root to the right, towards the next image's place, which
// uncovers the previous banner. The cap at 1 limits the pull to one spacing however far the finger
// goes.
void EventBannerUI::calcPullBanner(float p) {
    const glm::vec2 a = AnchoredOf(_BannerImage);
    const glm::vec2 b = p > 0 ? AnchoredOf(_BannerNextImage) : AnchoredOf(_BannerPrevImage);
    const float s = std::min(std::abs(p), 1.0f);
    SetRoot(a + (b - a) * s);
}

void EventBannerUI::OnBeginDrag(engine::PointerEventData& e) {
    // A drag refused here leaves isDrag false, so the rest of that gesture is ignored even if the
    // slide ends before the finger lifts.
    if (slideSyncFlag) return;
    startTouch = lastTouch = e.position;
    isDrag = true;
}

void EventBannerUI::OnDrag(engine::PointerEventData& e) {
    if (slideSyncFlag || !isDrag) return;
    lastTouch = e.position;
    calcPullBanner(DragFraction(e.position));
}

void EventBannerUI::OnEndDrag(engine::PointerEventData& e) {
    if (slideSyncFlag || !isDrag) return;
    const float p = DragFraction(e.position);
    // Strictly below the threshold springs back; a fraction equal to it changes the banner. isDrag
    // remains set until pullBanner ends, which keeps the hold timer at zero.
    pullBanner(std::abs(p) < _swipeThreshold, p, _swipeDuration, lifetime).Forget();
}

void EventBannerUI::DoPull(float normalDeltaX) {
    pullBanner(std::abs(normalDeltaX) < _swipeThreshold, normalDeltaX, _swipeDuration, lifetime).Forget();
}

// Finishes a pull from where the finger left it: forward to the neighbour's place, or back to rest
// when reverse is set. As the fraction begins at start, the root arrives early and waits there
// until duration has passed.
engine::Task<> EventBannerUI::pullBanner(bool reverse, float pos, float duration,
                                         engine::CancellationToken ct) {
    slideSyncFlag = true;
    glm::vec2 from = AnchoredOf(_BannerImage);
    glm::vec2 to = pos > 0 ? AnchoredOf(_BannerNextImage) : AnchoredOf(_BannerPrevImage);
    float start = std::abs(pos);
    // Going back swaps the ends, so the fraction is counted from the far end. Released at pos =
    // -0.074 with a spacing of 1080, start is 0.926 and the root begins at -1080 + 1080 * 0.926,
    // about -80, just where the finger held it.
    if (reverse) {
        std::swap(from, to);
        start = 1.0f - std::abs(pos);
    }
    float t = 0;
    do {
        t += engine::Time::DeltaTime();
        const float f = duration > 0 ? std::clamp(t / duration + start, 0.0f, 1.0f) : 1.0f;
        SetRoot(from + (to - from) * f);
        co_await engine::NextFrame(engine::Phase::Update, ct);
    } while (t < duration);
    // The rest position is from in a completed pull but to after the swap, hence the two different
    // calls to SetRoot.
    if (!reverse) {
        // Without banners there is nothing to move to; the strip only springs back.
        if (Count() > 0) currentIndex = pos <= 0 ? nextIndex() : prevIndex();
        SetRoot(from);
    } else {
        SetRoot(to);
    }
    applyBannerImage();
    co_await engine::NextFrame(engine::Phase::Update, ct);
    slideSyncFlag = false;
    // Cleared last, together with the slide flag, so the hold timer starts from zero after the
    // whole gesture.
    isDrag = false;
}

}  // namespace mirova
