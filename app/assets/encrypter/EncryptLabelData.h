#pragma once

#include <string>

namespace Tumbra::Encrypter {

// A label and an asset name inside it.
class EncryptLabelData {
public:
    EncryptLabelData() = default;
    EncryptLabelData(std::string labelName, std::string path) : labelName(std::move(labelName)), path(std::move(path)) {}

    const std::string& LabelName() const { return labelName; }
    const std::string& Path() const { return path; }
    // true when the label is not one of the key data's internal labels.
    bool additionalData() const;

private:
    std::string labelName;
    std::string path;
};

}  // namespace Tumbra::Encrypter
