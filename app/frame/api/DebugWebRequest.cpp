/*
 * Hands the two record lists to the field visitor, under keys equal to the member names.
 */
#include "app/frame/api/DebugWebRequest.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"

namespace mirova {

void DebugWebRequest::VisitFields(engine::FieldVisitor& v) {
    v.Field("CharacterDatas", CharacterDatas);
    v.Field("CharacterAssets", CharacterAssets);
}

}  // namespace mirova
