#include "app/frame/NewsPreference.h"

#include <fmt/format.h>

namespace mirova {

std::string NewsPreference::KeyFor(int id) {
    long long v = id;
    // Negative ids keep their sign in front of the padded digits.
    return "NewsPreference-AlreadyRead" + (v < 0 ? fmt::format("-{:06}", -v) : fmt::format("{:06}", v));
}

PrefsDataBool& NewsPreference::NewsPrefs(int id) {
    for (auto& [entryId, entry] : list)
        if (entryId == id) return *entry;
    list.emplace_back(id, std::make_unique<PrefsDataBool>(KeyFor(id), false));
    return *list.back().second;
}

}  // namespace mirova
