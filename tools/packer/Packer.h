#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mirova::packer {

// A package description that cannot be packed (the message says why).
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FileSpec {
    std::string path;    // the entry path inside the bundle
    std::string type;    // entry type ("text", "bytes", ...)
    std::string source;  // file under the source folder
    struct Sub {
        std::string name, type, source;
    };
    std::vector<Sub> subAssets;
    std::string root;  // the source folder by name ("" : the content folder)
};

// The folders sources are read from, by name; "" is the content folder.
using SourceRoots = std::map<std::string, std::filesystem::path>;

struct LabelSpec {
    std::string label;
    std::string assetPath;
    std::optional<std::string> password;  // generated when absent
    std::vector<FileSpec> files;
};

struct PackageSpec {
    std::string name;
    std::optional<std::string> manifestPassword;  // generated when absent
    std::vector<LabelSpec> labels;
    std::string serverSubdirectory;  // the assets' optional directory on the asset server ("" for none)
};

// Where the packages go on the asset server:
//   <subdirectory of the package>/<platform>/<directory>/<file name of the cache>
struct ServerLayout {
    std::string directory;
    std::vector<std::string> platforms;
};

struct PackageDescription {
    bool fileName = false;
    std::string passCharacter;         // password alphabet; a default one when empty
    std::optional<std::string> guid;   // 32 hexadecimal digits; random when absent
    std::vector<PackageSpec> packages;  // downloadable, with manifests
    std::vector<LabelSpec> internal;    // built into the app's resources
    std::optional<ServerLayout> server; // also lay the packages out as the asset server serves them
    static PackageDescription FromJson(const nlohmann::json& j);
};

// What a run wrote, for the caller's report and for tests.
struct PackResult {
    std::map<std::string, std::string> passwords;          // label -> password
    std::map<std::string, std::string> manifestPasswords;  // package -> password
    std::map<std::string, std::filesystem::path> files;    // label or package -> written file
    std::string guid;
};

// Writes, under `out`:
//   cache/<name hash of package>   each package's encrypted manifest
//   cache/<name hash of label>     (or the label in file-name mode) each encrypted bundle
//   resources/Android/<hash>       each internal bundle
//   resources/Tumbra/Encrypter/EncrypterKeyData.json, PasswordMap.json, Encrypter.json
//   server/[<subdirectory>/]<platform>/<directory>/<file>   with a server layout, the same
//                                  manifests and bundles as a static web server serves them
// Refuses (PackError) mixed-case labels, labels that cannot be file names,
// name-hash collisions, and passwords a manifest line cannot carry.
PackResult Pack(const PackageDescription& description, const std::filesystem::path& contentRoot,
                const std::filesystem::path& out);
// The same with sources in several folders: a file's `root` names its folder.
PackResult Pack(const PackageDescription& description, const SourceRoots& roots,
                const std::filesystem::path& out);

// The encrypted form of bytes under a password and a salt (the store's cipher).
std::vector<std::uint8_t> Encrypt(std::vector<std::uint8_t> bytes, const std::string& password,
                                  const std::vector<std::uint8_t>& salt);

// The stored string for a password: each character moved forward along the
// alphabet by the matching hexadecimal digit of the GUID.
std::string StorePassword(const std::string& password, const std::string& guid, const std::string& alphabet);

inline constexpr const char* kDefaultAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace mirova::packer
