/*
 * Builds a sample asset server from a layout, the master data lists and a folder of sample files.
 * Describe turns the records into a PackageDescription with one label per asset name in a package,
 * and reports missing thumbnails as warnings instead of failing. Build hands that description to
 * Pack, then adds the files served as they are: thumbnails, event pictures and a catalogue of the
 * event pictures. Describe has to run first, because its labels decide both what is packed and
 * which thumbnails are copied.
 */
#include "tools/packer/SampleAssetServer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace mirova::packer {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Puts the file name in front of the parser's message, so a syntax error can be traced to the list
// that holds it.
json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw PackError("cannot read " + file.string());
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw PackError(file.string() + ": " + e.what());
    }
}

// A relative path that stays inside its folder.
fs::path Inside(const fs::path& root, const std::string& rel, const std::string& what) {
    const fs::path p(rel);
    if (rel.empty() || p.is_absolute())
        throw PackError(what + ": the path must be relative: \"" + rel + "\"");
    // Refuses "." as well as "..", so "./a" fails here. Whether the file exists is left to the
    // callers.
    for (const auto& part : p) {
        if (part == ".." || part == ".")
            throw PackError(what + ": the path leaves its folder: \"" + rel + "\"");
    }
    return root / p;
}

// One folder name of the server tree.
std::string Segment(const json& layout, const char* key) {
    // Takes the enclosing object and the key so that the error can name the key. A missing key or
    // a value that is not a string raises a JSON exception, which Describe and Build turn into
    // PackError.
    const std::string s = layout.at(key).get<std::string>();
    if (s.empty() || s == "." || s == ".." || s.find_first_of("/\\:") != std::string::npos ||
        s.find('\0') != std::string::npos)
        throw PackError(std::string("server layout: bad ") + key + " \"" + s + "\"");
    return s;
}

// How the assets of one category are packed. With performance set, the files are found through the
// record's parameter, and folder and extension are not used; otherwise the sample is the label
// plus extension inside folder.
struct Kind {
    std::string package, folder, extension, type, assetPath;
    bool performance = false;
};

// One asset of the master data: category selects the Kind, assetName becomes the label, and
// parameter is JSON kept as text, parsed only for performances.
struct AssetRecord {
    int category = 0;
    std::string assetName, parameter;
};

// The comparison is case-sensitive: ".png" gives "texture", but ".PNG" falls through to "bytes".
std::string EntryTypeOf(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".json") return "text";
    if (ext == ".vrma") return "vrma";
    if (ext == ".vrm") return "vrm";
    if (ext == ".png" || ext == ".jpg") return "texture";
    return "bytes";
}

// A performance travels as its object template (the bundle's main asset, named by the label)
// and beside it every file of the performance: "<path>.*" and "<path>_*" next to the template.
LabelSpec PerformanceLabel(const AssetRecord& a, const Kind& kind, const fs::path& samplesRoot) {
    // The parameter is a JSON document inside a string and needs a parse of its own. Catching the
    // error here lets the message name the performance, which the general handler in Describe
    // could not.
    json parameter;
    try {
        parameter = json::parse(a.parameter);
    } catch (const json::exception&) {
        throw PackError("performance \"" + a.assetName + "\": its parameter is not JSON");
    }
    if (!parameter.is_object() || !parameter.contains("path") || !parameter["path"].is_string())
        throw PackError("performance \"" + a.assetName + "\": its parameter names no path");
    const std::string path = parameter["path"].get<std::string>();
    // This also checks the folder part of the path, which the scan and the source entries below
    // rely on.
    const fs::path main = Inside(samplesRoot, path + ".json", "performance \"" + a.assetName + "\"");
    if (!fs::is_regular_file(main))
        throw PackError("performance \"" + a.assetName + "\": no sample template " + main.string());
    LabelSpec l;
    l.label = a.assetName;
    l.assetPath = kind.assetPath;
    // The template goes in first and is renamed to the label: asset "wave" with path "moves/step"
    // stores moves/step.json as wave.json. The files beside it keep their own names.
    l.files.push_back(
        {a.assetName + ".json", kind.type, path + ".json", {}, SampleAssetServer::kSamplesRoot});
    const fs::path folder = main.parent_path();
    const std::string stem = fs::path(path).filename().string();
    const fs::path relFolder = fs::path(path).parent_path();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // The template is already in the list under its new name, so picking it up again would
        // pack it twice.
        if (!e.is_regular_file() || e.path() == main) continue;
        // With stem "step", step.vrma and step_face.json belong to the performance but
        // stepping.json does not, because a dot or underscore must follow the stem.
        if (name.rfind(stem + ".", 0) == 0 || name.rfind(stem + "_", 0) == 0) names.push_back(name);
    }
    // Directory iteration has no defined order; sorting keeps the entry order the same from run to
    // run.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        // The source stays relative to the samples root, because BuildBundle joins it to that root
        // when it reads the file.
        l.files.push_back({name,
                           EntryTypeOf(name),
                           (relFolder / name).generic_string(),
                           {},
                           SampleAssetServer::kSamplesRoot});
    }
    return l;
}

// Makes a bundle of a single file. Label "alice" with folder "models" and extension ".vrm" reads
// models/alice.vrm and stores it as alice.vrm, so the extension must bring its own dot. A missing
// file throws; a caller that can do without it has to test first.
LabelSpec FileLabel(const std::string& label, const Kind& kind, const fs::path& samplesRoot) {
    const std::string rel = kind.folder + "/" + label + kind.extension;
    if (!fs::is_regular_file(Inside(samplesRoot, rel, "asset \"" + label + "\"")))
        throw PackError("asset \"" + label + "\" (package " + kind.package + "): no sample file " +
                        (samplesRoot / rel).string());
    LabelSpec l;
    l.label = label;
    l.assetPath = kind.assetPath;
    l.files.push_back({label + kind.extension, kind.type, rel, {}, SampleAssetServer::kSamplesRoot});
    return l;
}

// Serves the rows of "kinds" and the "thumbnails" section alike. A folder is required unless the
// kind is a performance.
Kind KindFromJson(const json& j) {
    Kind k;
    k.package = j.at("package").get<std::string>();
    k.performance = j.value("performance", false);
    k.folder = j.value("folder", std::string());
    k.extension = j.value("extension", std::string());
    k.type = j.at("type").get<std::string>();
    k.assetPath = j.value("assetPath", std::string());
    if (!k.performance && k.folder.empty())
        throw PackError("server layout: package " + k.package + " names no folder");
    return k;
}

void CopyInto(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// The text reaches its final name only by the rename, after the inner scope has closed the stream.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw PackError("cannot write " + tmp.string());
    }
    fs::rename(tmp, file);
}

}  // namespace

// Reads and checks but writes no files. Warnings are appended to the caller's list, which is not
// cleared first.
PackageDescription SampleAssetServer::Describe(const json& layout, const fs::path& contentRoot,
                                               const fs::path& samplesRoot,
                                               std::vector<std::string>& warnings) {
    try {
        // Only packages and server are replaced below. GUID, alphabet, file-name mode and internal
        // labels stay as the built-in description has them, so Pack writes its internal bundles
        // along with these packages.
        PackageDescription d = PackageDescription::FromJson(
            ReadJson(Inside(contentRoot, layout.at("builtIn").get<std::string>(), "built-in description")));
        d.packages.clear();  // the built-in description ships inside the app; packages come from here
        d.server = ServerLayout{Segment(layout, "directory"), {}};
        for (const auto& p : layout.at("platforms")) {
            // Wraps the bare value in an object so that Segment can check it.
            const json one = {{"platform", p}};
            d.server->platforms.push_back(Segment(one, "platform"));
        }

        std::map<int, Kind> kinds;
        std::vector<std::string> packageOrder;
        for (const auto& k : layout.at("kinds")) {
            const int category = k.at("category").get<int>();
            // A category may appear once, but several categories may name the same package, and
            // their assets then end up together.
            if (!kinds.emplace(category, KindFromJson(k)).second)
                throw PackError("server layout: category " + std::to_string(category) + " listed twice");
            // Keeps the order of the layout, which the map of labels, sorted by name, would lose.
            // Pack stores each package's position, so this order shows in its output.
            packageOrder.push_back(kinds.at(category).package);
        }

        // Every asset of the master data: the costumes of each character, then the asset list.
        std::vector<AssetRecord> assets;
        // A set, so a picture shared by several records is packed once.
        std::set<std::string> thumbnails;
        const json characters =
            ReadJson(Inside(contentRoot, layout.at("characters").get<std::string>(), "character list"));
        for (const auto& c : characters.at("characters")) {
            thumbnails.insert(c.at("thumbnail").get<std::string>());
            for (const auto& v : c.at("vrms")) {
                assets.push_back({v.at("category").get<int>(), v.at("asset_name").get<std::string>(),
                                  v.at("parameter").get<std::string>()});
                thumbnails.insert(v.at("thumbnail").get<std::string>());
            }
        }
        const json characterAssets = ReadJson(
            Inside(contentRoot, layout.at("characterAssets").get<std::string>(), "character-asset list"));
        for (const auto& a : characterAssets.at("characterAssets")) {
            assets.push_back({a.at("category").get<int>(), a.at("asset_name").get<std::string>(),
                              a.at("parameter").get<std::string>()});
            thumbnails.insert(a.at("thumbnail").get<std::string>());
        }
        // An empty name would otherwise be looked up like a file and reported as a missing
        // picture.
        thumbnails.erase("");

        std::map<std::string, std::map<std::string, LabelSpec>> labels;  // package -> label -> bundle
        for (const auto& a : assets) {
            const auto kind = kinds.find(a.category);
            if (kind == kinds.end()) continue;  // a kind without a package (facial expressions)
            auto& package = labels[kind->second.package];
            // The first record with a name wins; later ones in the same package are skipped even
            // if their parameter differs. The same name in two packages gets past this test and is
            // refused by Pack.
            if (package.count(a.assetName)) continue;  // one bundle per asset name
            package.emplace(a.assetName, kind->second.performance
                                             ? PerformanceLabel(a, kind->second, samplesRoot)
                                             : FileLabel(a.assetName, kind->second, samplesRoot));
        }

        const json& thumbs = layout.at("thumbnails");
        Kind thumbKind = KindFromJson(thumbs);
        packageOrder.push_back(thumbKind.package);
        auto& thumbPackage = labels[thumbKind.package];
        for (const auto& name : thumbnails) {
            // Tested before FileLabel, which would throw and stop the whole run.
            if (!fs::is_regular_file(samplesRoot / thumbKind.folder / (name + thumbKind.extension))) {
                warnings.push_back("no picture for the thumbnail \"" + name + "\"");
                continue;
            }
            thumbPackage.emplace(name, FileLabel(name, thumbKind, samplesRoot));
        }

        std::set<std::string> seen;
        for (const auto& name : packageOrder) {
            // A package named by several categories appears here several times; its first mention
            // sets its place.
            if (!seen.insert(name).second) continue;
            PackageSpec p;
            p.name = name;
            // A kind that no record uses gives a package without labels, for which Pack still
            // writes a manifest.
            for (auto& [label, bundle] : labels[name]) p.labels.push_back(bundle);
            d.packages.push_back(std::move(p));
        }
        return d;
    } catch (const json::exception& e) {
        throw PackError(std::string("server layout or master data: ") + e.what());
    }
}

SampleAssetServer::Result SampleAssetServer::Build(const json& layout, const fs::path& contentRoot,
                                                   const fs::path& samplesRoot, const fs::path& out) {
    Result result;
    const PackageDescription d = Describe(layout, contentRoot, samplesRoot, result.warnings);
    // The empty name serves files that name no root, such as those of a built-in description, and
    // kSamplesRoot serves the files added by Describe.
    result.pack = Pack(d, SourceRoots{{"", contentRoot}, {kSamplesRoot, samplesRoot}}, out);
    const fs::path server = out / "server";
    try {
        // Thumbnails as plain pictures, for the pictures the lists fetch by URL.
        const json& thumbs = layout.at("thumbnails");
        const Kind thumbKind = KindFromJson(thumbs);
        const fs::path thumbFolder = server / Segment(thumbs, "images");
        // The copies follow the packed labels, so a thumbnail that only produced a warning is left
        // out here too.
        for (const auto& p : d.packages) {
            if (p.name != thumbKind.package) continue;
            for (const auto& l : p.labels)
                CopyInto(samplesRoot / l.files.front().source, thumbFolder / (l.label + thumbKind.extension));
        }

        // Event pictures and the catalogue that lists them.
        const json& events = layout.at("events");
        const fs::path eventFolder = server / Segment(events, "images");
        std::vector<std::string> images;
        const fs::path from = Inside(samplesRoot, events.at("folder").get<std::string>(), "event pictures");
        // A missing folder is no error: the catalogue is still written, with an empty list of
        // images.
        if (fs::is_directory(from)) {
            for (const auto& e : fs::directory_iterator(from)) {
                if (e.is_regular_file() && e.path().extension() == ".png")
                    images.push_back(e.path().filename().string());
            }
        }
        // Without sorting, the catalogue would follow the directory order, which can differ
        // between machines.
        std::sort(images.begin(), images.end());
        for (const auto& name : images) CopyInto(from / name, eventFolder / name);
        const json catalog = {
            {"serial", events.at("serial").get<std::string>()}, {"local", false}, {"images", images}};
        // The extension is added before the check, so Segment sees the final file name: "events"
        // becomes events.json.
        const json name = {{"catalog", events.at("catalog").get<std::string>() + ".json"}};
        // Written after the copies, so the pictures it lists are already in place.
        WriteText(eventFolder / Segment(name, "catalog"), catalog.dump(2) + "\n");
    } catch (const json::exception& e) {
        throw PackError(std::string("server layout: ") + e.what());
    }
    return result;
}

}  // namespace mirova::packer
