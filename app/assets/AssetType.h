/*
 * Wraps an item kind as a plain 32-bit number, so a number outside the named kinds survives
 * unchanged. The factories and the enum constructor feed that number in, predicates such as IsPose
 * compare it with one named kind, and ToInt hands it back. Two values are equal when their numbers
 * are.
 */
#pragma once

#include <cstdint>

namespace mirova {

enum class EAssetType : std::int32_t {
    Vrm = 1,
    Pose = 2,
    Emotion = 3,
    Special = 4,
    BackGround = 5,
    Thumbnail = 6,
    Facial = 7,
};

// An item's kind. Any number is kept as it stands; the predicates decide.
class AssetType {
public:
    explicit AssetType(EAssetType type) : type(static_cast<std::int32_t>(type)) {}
    // AssetType(5) lands here, since an int does not convert to the scoped enum; the result equals
    // InstanceBackGround().
    explicit AssetType(std::int32_t type) : type(type) {}

    static AssetType InstancePose() { return AssetType(EAssetType::Pose); }
    // Motion and emotion are one kind: the number 3 satisfies both IsMotion and IsEmotion.
    static AssetType InstanceMotion() { return AssetType(EAssetType::Emotion); }
    static AssetType InstanceSpecial() { return AssetType(EAssetType::Special); }
    static AssetType InstanceBackGround() { return AssetType(EAssetType::BackGround); }
    static AssetType InstanceThumbnail() { return AssetType(EAssetType::Thumbnail); }
    static AssetType InstanceFacial() { return AssetType(EAssetType::Facial); }

    std::int32_t ToInt() const { return type; }
    std::int32_t GetValue() const { return type; }

    bool IsVrm() const { return Is(EAssetType::Vrm); }
    bool IsPose() const { return Is(EAssetType::Pose); }
    bool IsMotion() const { return Is(EAssetType::Emotion); }
    bool IsEmotion() const { return Is(EAssetType::Emotion); }
    bool IsSpecial() const { return Is(EAssetType::Special); }
    bool IsBackGround() const { return Is(EAssetType::BackGround); }
    bool IsThumbnail() const { return Is(EAssetType::Thumbnail); }
    bool IsFacial() const { return Is(EAssetType::Facial); }
    // Only a pose can switch the face.
    bool IsCanSwitchToFace() const { return Is(EAssetType::Pose); }
    // Kinds the app lists but the server never sends.
    bool IsVoice() const { return false; }
    bool IsIcon() const { return false; }
    bool IsStory() const { return false; }

    friend bool operator==(const AssetType&, const AssetType&) = default;

private:
    // For an unlisted number such as 9 this is false for every enumerator.
    bool Is(EAssetType t) const { return type == static_cast<std::int32_t>(t); }
    std::int32_t type;
};

}  // namespace mirova
