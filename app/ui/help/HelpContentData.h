#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/help/HelpSubContentData.h"

namespace mirova {

// A section of the help table: its title and its rows in display order.
class HelpContentData {
public:
    using List = std::vector<std::shared_ptr<HelpSubContentData>>;

    HelpContentData(std::string name, List list) : name(std::move(name)), list(std::move(list)) {}
    static std::shared_ptr<HelpContentData> Instance(std::string name, List list) {
        return std::make_shared<HelpContentData>(std::move(name), std::move(list));
    }

    const std::string& GetName() const { return name; }
    const List& GetSubContentDataList() const { return list; }

private:
    std::string name;
    List list;
};

}  // namespace mirova
