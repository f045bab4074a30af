#pragma once

#include <string>
#include <utility>

namespace mirova {

// What every dialogue record carries: its title. Records are filled once and
// never changed.
class DialogueDataBase {
public:
    explicit DialogueDataBase(std::string titleText) : titleText(std::move(titleText)) {}
    virtual ~DialogueDataBase() = default;

    const std::string& GetTitleText() const { return titleText; }

private:
    std::string titleText;
};

}  // namespace mirova
