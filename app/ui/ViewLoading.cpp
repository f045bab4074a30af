/*
 * Steps a loading overlay through the catalogue's pictures, with one banner on show and one
 * prepared ahead. Start puts up the default picture and moves the index from -2 to -1, which
 * unlocks ShowOrder; each later OnEnable tries to advance by one. ShowOrder prepares the waiting
 * banner, disposes of the one it replaces and begins on the one after. Sprites and textures made
 * here are destroyed explicitly, and isDisposable marks the banners that hold them.
 */
#include "app/ui/ViewLoading.h"

#include <fstream>
#include <iterator>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace mirova {

namespace {
// One source serves all views. As a function-local static it is built on first use, so it can be
// set at any point of program start.
ViewLoading::CatalogSource& Source() {
    static ViewLoading::CatalogSource source;
    return source;
}

// Files larger than this are not banner pictures.
constexpr std::streamoff kMaxBannerBytes = 32 * 1024 * 1024;

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    // Opening at the end makes tellg report the file's size; the read below has to seek back to 0
    // first.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    // A failed tellg (-1), an empty file and one over 32 MiB all give an empty result, which
    // CheckPrepare takes as not ready.
    if (size <= 0 || size > kMaxBannerBytes) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}
}  // namespace

void ViewLoading::SetCatalogSource(CatalogSource source) {
    Source() = std::move(source);
}

void ViewLoading::Start() {
    defaultBanner = std::make_shared<Banner>();
    defaultBanner->sprite = defaultSprite;
    currentBanner = defaultBanner;
    if (auto* image = bannerImage.Get()) {
        image->SetSprite(defaultSprite.Get());
        image->SetColor(engine::Color::White());
    }
    // With -1 the first step lands on entry 0, as (-1 + 1) % count is 0.
    curIndex = -1;
    ShowOrder();
}

void ViewLoading::OnEnable() {
    ShowOrder();
}

bool ViewLoading::CheckPrepare(Banner& banner) {
    if (banner.isPrepare()) return true;
    if (!banner.item || !banner.item->isDownload) return false;
    const auto bytes = ReadWholeFile(banner.item->filePathNoUri);
    if (bytes.empty()) return false;
    std::string error;
    auto* texture = engine::Texture::CreateFromImage(bytes, &error);
    if (!texture) return false;
    auto* sprite = engine::Sprite::Create(texture, glm::vec2(0.0f));
    if (!sprite) {
        // No banner refers to the texture yet, so it has to be destroyed here or nothing would
        // free it.
        engine::Destroy(texture);
        return false;
    }
    banner.texture2D = engine::Ref<engine::Texture>(texture);
    banner.sprite = engine::Ref<engine::Sprite>(sprite);
    return true;
}

void ViewLoading::Dispose(Banner& banner) {
    // The default banner keeps this flag false: its sprite is defaultSprite itself, which must
    // outlive the banner.
    if (!banner.isDisposable) return;
    if (auto* s = banner.sprite.Get()) engine::Destroy(s);
    if (auto* t = banner.texture2D.Get()) engine::Destroy(t);
    banner.sprite.Reset();
    banner.texture2D.Reset();
}

void ViewLoading::ShowOrder() {
    // The index is -2 until Start has run, so an earlier OnEnable stops here.
    if (curIndex < -1) return;
    const auto entries = Source() ? Source()() : std::vector<CatalogEntry>{};
    if (entries.empty()) return;
    const int count = static_cast<int>(entries.size());
    auto makeBanner = [&](int index) {
        auto banner = std::make_shared<Banner>();
        banner->isDisposable = true;
        banner->item = entries[static_cast<std::size_t>(index)];
        return banner;
    };
    // True only on the first pass that finds entries; from then on a banner is always waiting.
    if (!nextBanner) {
        nextBanner = makeBanner((curIndex + 1) % count);
        CheckPrepare(*nextBanner);
    }
    // The catalogue's entry may have changed since (its file downloaded meanwhile).
    if (!nextBanner->isPrepare())
        nextBanner->item = entries[static_cast<std::size_t>((curIndex + 1) % count)];
    // When the file is not ready, the index and the picture stay as they are and the same entry is
    // tried again at the next enable.
    if (!CheckPrepare(*nextBanner)) return;
    // With 3 entries, index 2 is followed by (2 + 1) % 3 = 0. The present count is used, so the
    // index stays in range even if the catalogue has shrunk.
    curIndex = (curIndex + 1) % count;
    if (currentBanner) Dispose(*currentBanner);
    currentBanner = nextBanner;
    nextBanner = makeBanner((curIndex + 1) % count);
    CheckPrepare(*nextBanner);
    if (auto* image = bannerImage.Get()) {
        image->SetSprite(currentBanner->sprite.Get());
        image->SetColor(engine::Color::White());
    }
}

void ViewLoading::OnDestroy() {
    if (auto* image = bannerImage.Get()) {
        auto* shown = image->GetSprite();
        if (shown && shown != defaultSprite.Get()) engine::Destroy(shown);
    }
    // The current and the preloaded pictures go with the view as well.
    if (currentBanner) Dispose(*currentBanner);
    if (nextBanner) Dispose(*nextBanner);
}

void ViewLoading::VisitFields(engine::FieldVisitor& v) {
    v.Field("defaultSprite", defaultSprite);
    v.Field("bannerImage", bannerImage);
}

}  // namespace mirova
