#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/samplegen/CharacterModel.h"

namespace samplegen {

struct CharacterEntry {
    int id = 0;
    int office = 0;
    std::string name;
    std::vector<std::string> costumes;  // asset names
    std::string thumbnail;              // the character's thumbnail name
    std::vector<std::string> costumeThumbnails;
};

struct AssetEntry {
    int category = 0;
    std::string assetName;
    std::string parameter;
    std::string thumbnail;
};

struct MasterData {
    std::vector<CharacterEntry> characters;
    std::vector<AssetEntry> assets;
    std::vector<int> maleOffices{2};
};

// Reads characters.json and characterAssets.json from `dir`; when they are
// missing, a small built-in list stands in.
MasterData LoadMasterData(const std::filesystem::path& dir);

// The costume's look and proportions, derived from its name (same name,
// same model).
CostumeSpec CostumeFor(const CharacterEntry& character, const std::string& costume, bool male,
                       int costumeIndex);

// Writes every sample file under `out` and a manifest.json listing them.
void GenerateAll(const MasterData& master, const std::filesystem::path& out);

}  // namespace samplegen
