#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/assets/OfficeType.h"
#include "app/frame/api/AvatarData.h"
#include "app/frame/api/RequestGetCharacters.h"

namespace mirova {

// A talent (character) of the character list as a plain record, with its
// costume models in the list's order. The entry's priority is not kept.
class TalentData {
public:
    explicit TalentData(const RequestGetCharacters::CharacterData& data)
        : CharacterId(data.id),
          DisplayName(data.name),
          OfficeType(OfficeType::Instance(data.office)),
          Thumbnail(data.thumbnail) {
        AvatarDataArray.reserve(data.vrms.size());
        for (const auto& vrm : data.vrms) AvatarDataArray.emplace_back(vrm);
    }

    std::int32_t CharacterId;
    std::string DisplayName;
    mirova::OfficeType OfficeType;
    std::string Thumbnail;
    std::vector<AvatarData> AvatarDataArray;
};

}  // namespace mirova
