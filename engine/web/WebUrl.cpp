/*
 * Splits and joins URLs by plain string work. SchemeOf is the base: OriginOf builds on it, HostOf
 * on OriginOf, and IsHttp uses all of them. An empty string stands for a part that is not there,
 * so callers test for that. Resolve turns a reference into a full address with the help of a base
 * URL and the dot-segment cleanup.
 */
#include "engine/web/WebUrl.h"

#include <cctype>
#include <vector>

namespace engine::web {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Where the authority ends (the first '/', '?' or '#' after "//").
std::size_t AuthorityEnd(std::string_view url, std::size_t start) {
    auto end = url.find_first_of("/?#", start);
    return end == std::string_view::npos ? url.size() : end;
}

// Resolves "." and ".." with a stack of segments. "/a/./b/../c" becomes "/a/c", and a ".." on an
// empty stack does nothing, so a path cannot climb above the root.
std::string RemoveDotSegments(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    auto endsWith = [&](std::string_view tail) {
        return path.size() >= tail.size() && path.substr(path.size() - tail.size()) == tail;
    };
    // A path that ends in a dot segment names a directory: "/a/b/.." becomes "/a/". When no
    // segment is left, the "/" of an absolute path already serves as that slash.
    const bool trailingSlash = endsWith("/") || endsWith("/.") || endsWith("/..");
    std::vector<std::string_view> out;
    std::size_t i = absolute ? 1 : 0;
    while (i < path.size()) {
        auto next = path.find('/', i);
        if (next == std::string_view::npos) next = path.size();
        std::string_view seg = path.substr(i, next - i);
        if (seg == "..") {
            if (!out.empty()) out.pop_back();
        } else if (seg != "." && !seg.empty()) {
            out.push_back(seg);
        }
        i = next + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k) result += '/';
        result += out[k];
    }
    if (trailingSlash && !out.empty()) result += '/';
    return result;
}

}  // namespace

std::string WebUrl::SchemeOf(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url.front()))) return {};
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return Lower(url.substr(0, i));
        // A character that no scheme can hold ends the search, so "page/a:b" counts as relative
        // despite its colon.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

std::string WebUrl::OriginOf(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) return {};
    const std::size_t start = scheme.size() + 1;
    if (url.substr(start, 2) != "//") return {};
    const std::size_t end = AuthorityEnd(url, start + 2);
    std::string authority = Lower(url.substr(start + 2, end - start - 2));
    // User information up to the last '@' is dropped and the port stays: "me@Host:8080" ends up as
    // "host:8080".
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    return scheme + "://" + authority;
}

std::string WebUrl::HostOf(std::string_view url) {
    std::string origin = OriginOf(url);
    if (origin.empty()) return {};
    std::string host = origin.substr(origin.find("://") + 3);
    // An IPv6 literal holds colons itself, so it is cut at its bracket and not at the first colon:
    // "[::1]:8080" gives "[::1]".
    if (!host.empty() && host.front() == '[') {
        auto close = host.find(']');
        return close == std::string::npos ? host : host.substr(0, close + 1);
    }
    if (auto colon = host.find(':'); colon != std::string::npos) host.resize(colon);
    return host;
}

// Tries the forms of a reference from the most complete to the least. One with a scheme is
// returned as it is, and so is any reference when the base has no origin to build on. For the base
// path "/a/b" the reference "../c?z" merges to "/a/../c", is reduced to "/c" and gets its "?z"
// back.
std::string WebUrl::Resolve(std::string_view base, std::string_view ref) {
    if (!SchemeOf(ref).empty()) return std::string(ref);
    const std::string scheme = SchemeOf(base);
    const std::string origin = OriginOf(base);
    if (scheme.empty() || origin.empty()) return std::string(ref);
    if (ref.substr(0, 2) == "//") return scheme + ":" + std::string(ref);

    // The base split into path, query and fragment.
    const std::size_t pathStart = AuthorityEnd(base, scheme.size() + 3);
    std::string_view rest = base.substr(pathStart);
    std::string_view basePath = rest.substr(0, rest.find_first_of("?#"));
    std::string_view baseQuery;
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        baseQuery = rest.substr(q);
        baseQuery = baseQuery.substr(0, baseQuery.find('#'));
    }
    const std::string authorityPart(base.substr(0, pathStart));
    if (ref.empty()) return authorityPart + std::string(basePath) + std::string(baseQuery);
    if (ref.front() == '#')
        return authorityPart + std::string(basePath) + std::string(baseQuery) + std::string(ref);
    if (ref.front() == '?') return authorityPart + std::string(basePath) + std::string(ref);

    std::string_view refPath = ref.substr(0, ref.find_first_of("?#"));
    std::string_view refTail = ref.substr(refPath.size());
    std::string merged;
    if (!refPath.empty() && refPath.front() == '/') {
        merged = std::string(refPath);
    } else {
        std::string dir(basePath.empty() ? "/" : basePath);
        // rfind finds a '/' here, since a non-empty base path starts with one and an empty one was
        // replaced by "/".
        dir.resize(dir.rfind('/') + 1);
        merged = dir + std::string(refPath);
    }
    return authorityPart + RemoveDotSegments(merged) + std::string(refTail);
}

std::string WebUrl::PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits behind it is copied as it is; the check also keeps
        // std::stoi from throwing.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool WebUrl::IsHttp(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    // The origin alone is not enough: with an empty authority it still holds the scheme and "://",
    // so the host is tested too.
    return (scheme == "http" || scheme == "https") && !OriginOf(url).empty() && !HostOf(url).empty();
}

}  // namespace engine::web
