/*
 * Turns a package description into encrypted bundles, encrypted manifests and the JSON files that
 * go with them. PackageDescription::FromJson only reads the structure; Pack checks the alphabet,
 * GUID and names before it writes anything, then handles the downloadable packages, the internal
 * bundles and the key files in that order. A downloadable label's password travels inside its
 * package's manifest, and the manifest's own password goes into the password map, shifted by the
 * GUID. PackResult collects passwords and file paths along the way, and the optional server tree
 * is copied from those paths, so it has to come last.
 */
#include "tools/packer/Packer.h"

#include <fstream>
#include <set>

#include "app/assets/encrypter/EncrypterAdditionalContentsData.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/assets/encrypter/NameHash.h"
#include "app/assets/encrypter/PasswordMap.h"
#include "app/assets/encrypter/SeekableAesStream.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/crypto/Guid.h"
#include "engine/crypto/Hasher.h"
#include "engine/crypto/SecureRandom.h"

namespace mirova::packer {

namespace fs = std::filesystem;
using Tumbra::Encrypter::EncrypterCore;

namespace {

// Length of generated passwords and upper limit for given ones. It equals the 32 digits Pack
// demands of the GUID, because StorePassword uses up one GUID digit per password character;
// raising it alone would make StorePassword throw.
constexpr std::size_t kPasswordLength = 32;

// An empty file gives an empty vector, while one that cannot be opened throws PackError.
std::vector<std::uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw PackError("cannot read " + p.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Writes to a neighbour with ".tmp" added to its name and then renames it over the target, so a
// reader never finds a half-written file at p.
void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    auto tmp = p;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename; Windows, for one, refuses to rename
        // a file that is still open for writing.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw PackError("cannot write " + tmp.string());
    }
    fs::rename(tmp, p);
}

void WriteText(const fs::path& p, const std::string& text) { WriteFile(p, std::vector<std::uint8_t>(text.begin(), text.end())); }

// A source file must stay inside the content folder.
fs::path SourcePath(const fs::path& root, const std::string& rel) {
    const fs::path p(rel);
    if (rel.empty() || p.is_absolute()) throw PackError("source path must be relative: " + rel);
    // Components are compared whole, so "a/../b" is refused while a file called "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") throw PackError("source path leaves the content folder: " + rel);
    }
    return root / p;
}

// A label serves as a file name in file-name mode and as a field of a manifest line, so it has to
// suit both. The length limit counts bytes, not characters.
void CheckLabel(const std::string& label) {
    if (label.empty() || label.size() > 256) throw PackError("label is empty or too long: " + label);
    for (char c : label) {
        if (c >= 'A' && c <= 'Z') throw PackError("label has upper-case letters (loads look labels up in lower case): " + label);
        if (c == '/' || c == '\\' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == ':') {
            throw PackError("label cannot be a file name or a manifest field: " + label);
        }
    }
    // Both pass the character loop above, yet as file names they mean the folder itself and its
    // parent.
    if (label == "." || label == "..") throw PackError("label cannot be a file name: " + label);
}

// Runs on given and generated passwords alike, before they are used. The alphabet must cover each
// character because StorePassword works with positions in it; owner only appears in the error
// text.
void CheckPassword(const std::string& password, const std::string& alphabet, const std::string& owner) {
    if (password.empty() || password.size() > kPasswordLength) {
        throw PackError("password of " + owner + " must have 1 to " + std::to_string(kPasswordLength) + " characters");
    }
    for (char c : password) {
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || static_cast<unsigned char>(c) < 0x20) {
            throw PackError("password of " + owner + " holds a character a manifest line cannot carry");
        }
        if (alphabet.find(c) == std::string::npos) throw PackError("password of " + owner + " holds a character outside the alphabet");
    }
    if (password.find(EncrypterCore::kNoEncryptMarker) != std::string::npos) {
        throw PackError("password of " + owner + " holds the no-encrypt marker");
    }
}

// Draws random bytes in batches of 64 and maps the accepted ones onto the alphabet until the
// password is full. The alphabet must hold 1 to 256 characters, since a larger one makes the limit
// 0 and no byte would be accepted; Pack's checks keep it between 16 and 94.
std::string NewPassword(const std::string& alphabet) {
    std::string out;
    // Rejection sampling keeps the characters uniform over the alphabet.
    const std::size_t limit = 256 - 256 % alphabet.size();
    // With the default 62 characters, 256 % 62 is 8 and the limit is 248: byte 247 gives index 61,
    // while bytes 248 to 255 are dropped. Without that cut the first eight characters would come
    // up more often than the rest.
    while (out.size() < kPasswordLength) {
        for (auto b : engine::crypto::RandomBytes(64)) {
            if (b < limit && out.size() < kPasswordLength) out += alphabet[b % alphabet.size()];
        }
    }
    return out;
}

// The returned reference points into roots, so it must not outlive that map. The label is only
// there for the error message.
const fs::path& RootOf(const SourceRoots& roots, const std::string& name, const std::string& label) {
    const auto it = roots.find(name);
    if (it == roots.end()) throw PackError(label + ": no source folder named \"" + name + "\"");
    return it->second;
}

// Adds the files in the order the label lists them. Sources are read into memory whole, and
// sub-assets come from the same root as the file they belong to.
std::vector<std::uint8_t> BuildBundle(const LabelSpec& desc, const SourceRoots& roots) {
    engine::BundleWriter writer;
    for (const auto& f : desc.files) {
        const fs::path& root = RootOf(roots, f.root, desc.label);
        std::vector<engine::BundleWriter::SubAsset> subs;
        for (const auto& s : f.subAssets) subs.push_back({s.name, s.type, ReadFile(SourcePath(root, s.source))});
        try {
            // An empty type falls back to "bytes" here as well, because a FileSpec built in code
            // has not been through the JSON defaults.
            writer.AddEntry(f.path, f.type.empty() ? "bytes" : f.type, ReadFile(SourcePath(root, f.source)), std::move(subs));
        } catch (const std::invalid_argument& e) {
            // Puts the label in front of the writer's message and keeps PackError the type that
            // callers see.
            throw PackError(desc.label + ": " + e.what());
        }
    }
    return writer.Write();
}

// Only "path" is required for a file. The source defaults to the path, so {"path": "a.txt"} reads
// a.txt from the content folder and stores it under the same name as "bytes". Sub-assets have no
// such default and must name their source.
std::vector<FileSpec> FilesFromJson(const nlohmann::json& j) {
    std::vector<FileSpec> out;
    for (const auto& f : j.value("files", nlohmann::json::array())) {
        FileSpec desc{f.at("path").get<std::string>(), f.value("type", std::string("bytes")),
                      f.value("source", f.at("path").get<std::string>()), {}, f.value("root", std::string())};
        for (const auto& s : f.value("subAssets", nlohmann::json::array())) {
            desc.subAssets.push_back({s.at("name").get<std::string>(), s.value("type", std::string("bytes")),
                                      s.at("source").get<std::string>()});
        }
        out.push_back(std::move(desc));
    }
    return out;
}

// A missing "password" leaves the optional unset, which makes Pack generate one. An empty string
// counts as given, and CheckPassword refuses it later.
LabelSpec LabelFromJson(const nlohmann::json& j) {
    LabelSpec l;
    l.label = j.at("label").get<std::string>();
    l.assetPath = j.value("assetPath", std::string());
    if (j.contains("password")) l.password = j.at("password").get<std::string>();
    l.files = FilesFromJson(j);
    return l;
}

}  // namespace

namespace {

// One path segment of the server tree: a plain name, nothing that could climb out of it.
void CheckSegment(const std::string& segment, const char* what) {
    // NUL needs a search of its own because find_first_of takes its set as a C string, which ends
    // at the first NUL.
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find_first_of("/\\:") != std::string::npos || segment.find('\0') != std::string::npos)
        throw PackError(std::string("server layout: bad ") + what + " \"" + segment + "\"");
}

// Copies finished cache files; d.server must be set. With package subdirectory "a", platform "p"
// and directory "d" they land in out/server/a/p/d. Internal bundles are not copied, and files
// already there under other names stay.
void WriteServerTree(const PackageDescription& d, const PackResult& result, const fs::path& out) {
    CheckSegment(d.server->directory, "directory");
    for (const auto& platform : d.server->platforms) CheckSegment(platform, "platform");
    for (const auto& p : d.packages) {
        fs::path base = out / "server";
        if (!p.serverSubdirectory.empty()) {
            CheckSegment(p.serverSubdirectory, "subdirectory");
            base /= p.serverSubdirectory;
        }
        // The manifest and the bundles are looked up by the package and label names under which
        // Pack recorded them, so this works only on the result of the same description.
        std::vector<fs::path> files{result.files.at(p.name)};
        for (const auto& l : p.labels) files.push_back(result.files.at(l.label));
        for (const auto& platform : d.server->platforms) {
            const fs::path dir = base / platform / d.server->directory;
            fs::create_directories(dir);
            for (const auto& f : files) fs::copy_file(f, dir / f.filename(), fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace

// Checks structure and types only; names, passwords, GUID and alphabet are left to Pack. Optional
// keys take defaults, while a missing required key or a wrong type comes out as PackError instead
// of a JSON exception.
PackageDescription PackageDescription::FromJson(const nlohmann::json& j) {
    PackageDescription d;
    try {
        d.fileName = j.value("fileName", false);
        d.passCharacter = j.value("passCharacter", std::string());
        if (j.contains("guid")) d.guid = j.at("guid").get<std::string>();
        for (const auto& p : j.value("packages", nlohmann::json::array())) {
            PackageSpec desc;
            desc.name = p.at("name").get<std::string>();
            if (p.contains("manifestPassword")) desc.manifestPassword = p.at("manifestPassword").get<std::string>();
            for (const auto& l : p.value("labels", nlohmann::json::array())) desc.labels.push_back(LabelFromJson(l));
            desc.serverSubdirectory = p.value("serverSubdirectory", std::string());
            d.packages.push_back(std::move(desc));
        }
        if (j.contains("server")) {
            ServerLayout layout;
            layout.directory = j.at("server").at("directory").get<std::string>();
            layout.platforms = j.at("server").at("platforms").get<std::vector<std::string>>();
            d.server = std::move(layout);
        }
        for (const auto& l : j.value("internal", nlohmann::json::array())) d.internal.push_back(LabelFromJson(l));
    } catch (const nlohmann::json::exception& e) {
        throw PackError(std::string("package description: ") + e.what());
    }
    return d;
}

// bytes is taken by value: that copy is the buffer handed to the cipher and then returned, so the
// caller's data stays untouched and the result has exactly the input's length.
std::vector<std::uint8_t> Encrypt(std::vector<std::uint8_t> bytes, const std::string& password,
                                  const std::vector<std::uint8_t>& salt) {
    Tumbra::Encrypter::SeekableAesStream cipher(nullptr, password, salt, 256, Tumbra::Encrypter::CipherMode::ECB,
                                                Tumbra::Encrypter::PaddingMode::None);
    cipher.Write(bytes.data(), 0, bytes.size());
    return bytes;
}

// Moves by position in the alphabet, not by character code. With the default alphabet and a GUID
// starting "3f1", the password "Ab9" becomes "DqA": A at 0 moves 3 to D, b at 27 moves 15 to q at
// 42, and 9 at 61 moves 1 and wraps round to A. Undoing it takes the same GUID and alphabet, so
// stored strings are tied to both.
std::string StorePassword(const std::string& password, const std::string& guid, const std::string& alphabet) {
    if (password.size() > guid.size()) throw PackError("password longer than the GUID text");
    std::string out;
    for (std::size_t i = 0; i < password.size(); ++i) {
        const auto a = alphabet.find(password[i]);
        if (a == std::string::npos) throw PackError("password character outside the alphabet");
        const char g = guid[i];
        // The GUID digit at the same position, in either letter case, becomes 0 to 15; -1 remains
        // for anything else.
        int b = -1;
        if (g >= '0' && g <= '9') b = g - '0';
        if (g >= 'a' && g <= 'f') b = g - 'a' + 10;
        if (g >= 'A' && g <= 'F') b = g - 'A' + 10;
        if (b < 0) throw PackError("GUID text is not hexadecimal");
        out += alphabet[(a + static_cast<std::size_t>(b)) % alphabet.size()];
    }
    return out;
}

// Registers the folder under the empty name, which is the root a FileSpec has by default.
PackResult Pack(const PackageDescription& d, const fs::path& contentRoot, const fs::path& out) {
    return Pack(d, SourceRoots{{"", contentRoot}}, out);
}

// The checks up to the name hashes run before the first write. Passwords, asset paths and source
// files are checked label by label during the writing, so a PackError from there leaves the files
// written so far in place.
PackResult Pack(const PackageDescription& d, const SourceRoots& roots, const fs::path& out) {
    const std::string alphabet = d.passCharacter.empty() ? kDefaultAlphabet : d.passCharacter;
    // Shifts run from 0 to 15 and stay distinct only with at least 16 characters; with 10, the
    // digits 1 and b would both move a character by one.
    if (alphabet.size() < 16) throw PackError("the password alphabet needs at least 16 characters");
    // StorePassword takes the first position where a character is found, so a repeated one would
    // make the shift impossible to undo.
    if (std::set<char>(alphabet.begin(), alphabet.end()).size() != alphabet.size()) {
        throw PackError("the password alphabet repeats a character");
    }
    for (char c : alphabet) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            throw PackError("the password alphabet must be printable ASCII without spaces");
        }
    }
    PackResult result;
    // A generated GUID differs from run to run, so even a fixed password is stored as different
    // text unless the description gives the GUID too.
    result.guid = d.guid ? *d.guid : engine::crypto::Guid::NewGuid().ToHexString();
    if (result.guid.size() != 32) throw PackError("the GUID must be 32 hexadecimal digits");
    for (char c : result.guid) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw PackError("the GUID must be 32 hexadecimal digits");
    }

    // Every name that becomes a file in one folder must hash to a name of its own.
    std::map<std::int32_t, std::string> hashes;
    std::set<std::string> labels;
    // Registers a name under its hash and throws if the hash is taken, even by the same name. A
    // label spelled like a package is therefore refused, which also keeps their entries in
    // result.files from overwriting each other.
    auto claim = [&](const std::string& name, const std::string& what) {
        const auto h = Tumbra::Encrypter::GetNameHash(name);
        if (auto [it, fresh] = hashes.emplace(h, name); !fresh) {
            throw PackError("name hash collision: " + what + " \"" + name + "\" and \"" + it->second + "\" both hash to " +
                            std::to_string(h));
        }
    };
    for (const auto& p : d.packages) {
        if (p.name.empty()) throw PackError("a package needs a name");
        claim(p.name, "package");
        for (const auto& l : p.labels) {
            CheckLabel(l.label);
            // Tested before claim, so a plain duplicate is not reported as a hash collision.
            if (!labels.insert(l.label).second) throw PackError("label listed twice: " + l.label);
            claim(l.label, "label");
        }
    }
    // Internal labels share both sets with the downloadable ones, though they go to another
    // folder: result.passwords and result.files hold both kinds under the bare label.
    for (const auto& l : d.internal) {
        CheckLabel(l.label);
        if (!labels.insert(l.label).second) throw PackError("label listed twice: " + l.label);
        claim(l.label, "label");
    }

    Tumbra::Encrypter::EncrypterKeyData keyData;
    keyData.keydataGUID = result.guid;
    keyData.fileName = d.fileName;
    Tumbra::Encrypter::PasswordMap passwordMap;
    passwordMap.passCharacter = alphabet;
    const fs::path cache = out / "cache";
    const fs::path resources = out / "resources";

    for (std::size_t pi = 0; pi < d.packages.size(); ++pi) {
        const auto& p = d.packages[pi];
        // Records the package's position in the description, so reordering packages changes these
        // numbers.
        keyData.allBundleList[p.name] = static_cast<std::int32_t>(pi);
        std::string manifest;
        for (const auto& l : p.labels) {
            const std::string password = l.password ? *l.password : NewPassword(alphabet);
            CheckPassword(password, alphabet, l.label);
            if (l.assetPath.find_first_of("\t\n\r") != std::string::npos) throw PackError("asset path of " + l.label + " holds a tab or line break");
            const std::int64_t hash = Tumbra::Encrypter::GetNameHash(l.label);
            // The salt is derived from the label's hash even when the file is named by the label
            // itself, so a renamed label needs its bundle encrypted again.
            const auto encrypted = Encrypt(BuildBundle(l, roots), password, EncrypterCore::SaltFromHash(hash));
            const fs::path file = cache / (d.fileName ? l.label : std::to_string(hash));
            WriteFile(file, encrypted);
            // Size and SHA-1 describe the encrypted bytes as written to disk, not the plain
            // bundle.
            Tumbra::Encrypter::EncrypterAdditionalContentsData line{
                l.label, hash, password, static_cast<std::int64_t>(encrypted.size()),
                engine::crypto::Sha1Hex(encrypted, engine::crypto::HexCase::Upper), l.assetPath};
            manifest += line.ToLine();
            result.passwords[l.label] = password;
            result.files[l.label] = file;
        }
        const std::string manifestPassword = p.manifestPassword ? *p.manifestPassword : NewPassword(alphabet);
        CheckPassword(manifestPassword, alphabet, "package " + p.name);
        const std::string hashText = Tumbra::Encrypter::GetNameHashText(p.name);
        // File-name mode does not apply to manifests: the hash text names the file and also feeds
        // the salt.
        const fs::path file = cache / hashText;
        WriteFile(file, Encrypt(std::vector<std::uint8_t>(manifest.begin(), manifest.end()), manifestPassword,
                                EncrypterCore::SaltFromHashText(hashText)));
        passwordMap.additionalMap[p.name] = StorePassword(manifestPassword, result.guid, alphabet);
        result.manifestPasswords[p.name] = manifestPassword;
        result.files[p.name] = file;
    }
    // Internal bundles have no manifest. Their asset path and hash go into the key data and their
    // shifted password into the password map, and their files are named by hash even in file-name
    // mode.
    for (const auto& l : d.internal) {
        const std::string password = l.password ? *l.password : NewPassword(alphabet);
        CheckPassword(password, alphabet, l.label);
        const std::int64_t hash = Tumbra::Encrypter::GetNameHash(l.label);
        const fs::path file = resources / "Android" / std::to_string(hash);
        WriteFile(file, Encrypt(BuildBundle(l, roots), password, EncrypterCore::SaltFromHash(hash)));
        keyData.reference[l.label] = {l.assetPath, hash};
        passwordMap.map[l.label] = StorePassword(password, result.guid, alphabet);
        result.passwords[l.label] = password;
        result.files[l.label] = file;
    }

    const fs::path store = resources / "Tumbra" / "Encrypter";
    WriteText(store / "EncrypterKeyData.json", keyData.ToJson().dump(2) + "\n");
    WriteText(store / "PasswordMap.json", passwordMap.ToJson().dump(2) + "\n");
    // Brace lists of pairs that start with a string become JSON objects; json::array is spelled
    // out so that "components" is a list even with a single object in it. The resource path names
    // the key data file written above, relative to the resources folder and without its extension.
    const nlohmann::json tmpl = {
        {"name", "Encrypter"},
        {"tag", "EncrypterCore"},
        {"components",
         nlohmann::json::array({{{"type", "EncrypterCore"},
                                 {"fields",
                                  {{"keyData", {{"resource", "Tumbra/Encrypter/EncrypterKeyData"}}},
                                   {"loadBufferSize", 32},
                                   {"loadSpeedOnMemoryLoadAsync", 2}}}}})}};
    WriteText(store / "Encrypter.json", tmpl.dump(2) + "\n");
    if (d.server) WriteServerTree(d, result, out);
    return result;
}

}  // namespace mirova::packer
