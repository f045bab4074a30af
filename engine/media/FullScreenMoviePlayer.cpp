/*
 * Shows a movie on a canvas built in code and reports once when it ends. Play turns the location
 * into a path, creates the root object and lets Open load the video and build the black
 * background, the button and the picture. The end of the movie and a tap both lead to Close, while
 * destruction from outside reaches OnDestroy directly. The closed_ flag, shared by these two,
 * keeps the notification single. PlayAsync wraps the same path in a task.
 */
#include "engine/media/FullScreenMoviePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/MediaError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::media {
namespace {

RectTransform* Fill(GameObject* go) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

}  // namespace

std::string FullScreenMoviePlayer::PathOfLocation(std::string_view location) {
    constexpr std::string_view kScheme = "file://";
    if (location.substr(0, kScheme.size()) == kScheme) {
        location.remove_prefix(kScheme.size());
        // Only local files: "file://host/..." names another machine.
        if (location.empty() || location.front() != '/') return {};
    }
    return std::string(location);
}

FullScreenMoviePlayer* FullScreenMoviePlayer::Play(std::string_view location, std::string* error) {
    const std::string path = PathOfLocation(location);
    if (path.empty()) {
        if (error) *error = "not a local movie: " + std::string(location);
        Log::Warning("cannot play {}: not a local file", location);
        return nullptr;
    }
    auto* root = GameObject::Create("FullScreenMoviePlayer");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    auto* self = root->AddComponent<FullScreenMoviePlayer>();
    // A failed open removes the root at once, so no empty canvas stays over the screen for the
    // rest of the frame.
    if (!self->Open(path, error)) {
        DestroyImmediate(root);
        return nullptr;
    }
    return self;
}

bool FullScreenMoviePlayer::Open(const std::string& path, std::string* error) {
    player_ = std::make_unique<VideoPlayer>();
    if (!player_->Open(path, error)) return false;

    auto* background = GameObject::Create("Background", GetTransform());
    Fill(background);
    background->AddComponent<Image>()->SetColor(Color::Black());
    // A tap anywhere ends the movie, as the Done button of a phone's player would.
    background->AddComponent<Button>()->OnClick().Subscribe([this](const Unit&) { Close(); });

    auto* picture = GameObject::Create("Picture", background->GetTransform());
    Fill(picture);
    auto* image = picture->AddComponent<Image>();
    image->SetTexture(player_->GetTexture());
    image->SetPreserveAspect(true);
    // The picture lies over the background, so it must let taps through to the button there.
    image->SetRaycastTarget(false);
    picture_ = image;

    player_->SetFinishedCallback([this] { Close(); });
    player_->Play();
    return true;
}

void FullScreenMoviePlayer::Close() {
    if (closed_) return;
    // Set before anything else, so a nested Close or the later OnDestroy does not notify again.
    // The player is just paused here, since this may be running inside its own finished callback;
    // OnDestroy frees it.
    closed_ = true;
    if (player_) player_->Pause();
    Destroy(GetGameObject());
    onClosed_.OnNext(true);
}

void FullScreenMoviePlayer::OnDestroy() {
    if (!closed_) {
        closed_ = true;
        onClosed_.OnNext(true);
    }
    // The picture shows a texture obtained from the player, so it lets go of it before the player
    // is destroyed.
    if (picture_) picture_->SetTexture(nullptr);
    player_.reset();
}

Task<> FullScreenMoviePlayer::PlayAsync(std::string location) {
    std::string error;
    FullScreenMoviePlayer* player = Play(location, &error);
    if (!player) throw MediaError("cannot play the movie: " + error);
    TaskCompletionSource<> closed;
    auto subscription = player->OnClosed().Subscribe([closed](const bool&) mutable { closed.SetResult(); });
    auto wait = closed.GetTask();
    co_await wait;
    subscription.Dispose();
}

}  // namespace engine::media
