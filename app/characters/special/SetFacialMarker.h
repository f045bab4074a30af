#pragma once

#include "app/characters/special/MakerBase.h"

namespace mirova {

// Plays a face type (1 default ... 6 surprise) on the displayed character.
// ManagementId is only carried along.
class SetFacialMarker : public MakerBase<EMakerType::SetFacial> {
public:
    static constexpr int FACE_DEFAULT = 1;
    int Face = FACE_DEFAULT;

    void Read(const nlohmann::json& fields, const std::string& remark) {
        ReadCommon(fields, remark);
        Face = fields.value("Face", FACE_DEFAULT);
    }
    int GetEnumFaceType() const { return Face; }
};

}  // namespace mirova
