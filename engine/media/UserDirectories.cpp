/*
 * Finds the user's folders: Pictures and Videos go through Find, which reads user-dirs.dirs from
 * the configuration folder and falls back to a subfolder of Home. Lookup does the parsing on plain
 * text and a given home, without touching files or the environment. Nothing is cached, so each
 * call reads both afresh.
 */
#include "engine/media/UserDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::media {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::filesystem::path ConfigHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is ignored, as the XDG rules require an absolute path.
    if (config && config[0] == '/') return config;
    return UserDirectories::Home() / ".config";
}

std::filesystem::path Find(std::string_view key, const char* fallback) {
    const auto home = UserDirectories::Home();
    std::ifstream in(ConfigHome() / "user-dirs.dirs");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        if (auto found = UserDirectories::Lookup(text.str(), key, home)) return *found;
    }
    return home / fallback;
}

}  // namespace

std::filesystem::path UserDirectories::Home() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // getpwuid returns storage that a later call may overwrite; the returned path is a copy.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::filesystem::path UserDirectories::Pictures() {
    return Find("XDG_PICTURES_DIR", "Pictures");
}
std::filesystem::path UserDirectories::Videos() {
    return Find("XDG_VIDEOS_DIR", "Videos");
}

std::optional<std::filesystem::path> UserDirectories::Lookup(std::string_view fileText, std::string_view key,
                                                             const std::filesystem::path& home) {
    std::optional<std::filesystem::path> result;
    while (!fileText.empty()) {
        const auto end = fileText.find('\n');
        std::string_view line = Trim(fileText.substr(0, end));
        // A last line without a newline empties the text, which ends the loop.
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != key) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        // The length test matters for a lone quote: it is both front and back, and size() - 2
        // would wrap around.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The format allows "\" escapes of '"', '\', '$' and '`' inside the quotes.
        std::string unescaped;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Drops the backslash and keeps the next character as it is; a backslash at the very
            // end stays.
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            unescaped.push_back(value[i]);
        }
        // $HOME must be a whole path component: in "$HOMEWORK" the character at index 5 is 'W', so
        // the line is passed over and an earlier result stays.
        if (unescaped.rfind("$HOME", 0) == 0 && (unescaped.size() == 5 || unescaped[5] == '/')) {
            // "$HOME/Music" leaves "/Music". The leading slashes must go, because home / "/Music"
            // would discard home and give "/Music".
            std::string rest = unescaped.substr(5);
            while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
            result = rest.empty() ? home : home / rest;
        } else if (!unescaped.empty() && unescaped.front() == '/') {
            result = std::filesystem::path(unescaped);
        }
        // A later line of the same key wins, as when the file is read by a shell.
    }
    return result;
}

}  // namespace engine::media
