#pragma once

#include "app/characters/special/MakerBase.h"

namespace mirova {

// Removes the prop of its management id.
class DeletePropMarker : public MakerBase<EMakerType::DeleteProp> {
public:
    void Read(const nlohmann::json& fields, const std::string& remark) { ReadCommon(fields, remark); }
};

}  // namespace mirova
