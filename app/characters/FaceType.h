/*
 * Wraps a face-type number with named factories and tests. The enum and the integer constants
 * carry the same numbering, and the factory taking an enum casts straight across, so a value
 * changed in one has to change in the other.
 */
#pragma once

namespace mirova {

enum class EFaceType { Default = 1, Smile = 2, Angry = 3, Sad = 4, Ashamed = 5, Surprise = 6 };

// A face-type number (1 default ... 6 surprise).
class FaceType {
public:
    // Plain int constants compare with the stored number without the cast a scoped enum would
    // need.
    static constexpr int FACE_TYPE_DEFAULT = 1;
    static constexpr int FACE_TYPE_SMILE = 2;
    static constexpr int FACE_TYPE_ANGRY = 3;
    static constexpr int FACE_TYPE_SAD = 4;
    static constexpr int FACE_TYPE_ASHAMED = 5;
    static constexpr int FACE_TYPE_SURPRISE = 6;

    // Takes any number unchecked: 7 is kept, GetValue returns it and all six tests are false.
    explicit FaceType(int type) : type(type) {}
    static FaceType Instance(int type) { return FaceType(type); }
    static FaceType Instance(EFaceType type) { return FaceType(static_cast<int>(type)); }
    static FaceType InstanceDefault() { return FaceType(FACE_TYPE_DEFAULT); }
    static FaceType InstanceSmile() { return FaceType(FACE_TYPE_SMILE); }
    static FaceType InstanceAngry() { return FaceType(FACE_TYPE_ANGRY); }
    static FaceType InstanceSad() { return FaceType(FACE_TYPE_SAD); }
    static FaceType InstanceAshamed() { return FaceType(FACE_TYPE_ASHAMED); }
    static FaceType InstanceSurprise() { return FaceType(FACE_TYPE_SURPRISE); }

    int GetValue() const { return type; }
    bool IsDefault() const { return type == FACE_TYPE_DEFAULT; }
    bool IsSmile() const { return type == FACE_TYPE_SMILE; }
    bool IsAngry() const { return type == FACE_TYPE_ANGRY; }
    bool IsSad() const { return type == FACE_TYPE_SAD; }
    bool IsAshamed() const { return type == FACE_TYPE_ASHAMED; }
    bool IsSurprise() const { return type == FACE_TYPE_SURPRISE; }

private:
    int type;
};

}  // namespace mirova
