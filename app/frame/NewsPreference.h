#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/PrefsDataBool.h"

namespace mirova {

// The read marks of news items, one entry per news id, made on first use so
// that an id always yields the same entry.
class NewsPreference {
public:
    // "NewsPreference-AlreadyRead" followed by the id as at least six digits.
    static std::string KeyFor(int id);

    PrefsDataBool& NewsPrefs(int id);

private:
    std::vector<std::pair<int, std::unique_ptr<PrefsDataBool>>> list;
};

}  // namespace mirova
