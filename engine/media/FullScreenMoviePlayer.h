#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/media/VideoPlayer.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Task.h"

namespace engine {
class Image;
}

namespace engine::media {

// The desktop's full-screen movie player: a canvas over everything else
// (sorting order kSortingOrder) with a black background and the movie fitted
// inside, keeping its proportions. It closes itself when the movie has played
// to its end or when the user taps it, and then destroys its object.
class FullScreenMoviePlayer : public Component {
public:
    static constexpr int kSortingOrder = 32000;

    // Opens `location` (a file path, or "file://" followed by an absolute
    // path, taken literally) and starts playing at once. nullptr (and the
    // reason in *error) when it cannot be played.
    static FullScreenMoviePlayer* Play(std::string_view location, std::string* error = nullptr);
    // Plays and completes when the player has closed; fails with MediaError
    // when the movie cannot be played.
    static Task<> PlayAsync(std::string location);
    // The path a location names, or empty when it names none.
    static std::string PathOfLocation(std::string_view location);

    // Ends playback and removes the overlay (at the end of the frame).
    void Close();
    bool IsClosed() const { return closed_; }
    const Subject<bool>& OnClosed() const { return onClosed_; }
    VideoPlayer& Player() { return *player_; }
    Image* Picture() const { return picture_.Get(); }

    void OnDestroy() override;

private:
    bool Open(const std::string& path, std::string* error);

    std::unique_ptr<VideoPlayer> player_;
    Ref<Image> picture_;
    bool closed_ = false;
    Subject<bool> onClosed_;
};

}  // namespace engine::media
