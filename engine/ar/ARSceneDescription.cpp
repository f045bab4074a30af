/*
 * Turns the JSON of a simulated AR scene into a checked ARSceneDescription. LoadResource and
 * LoadFile fetch the text, Parse limits its size and parses it, and FromJson walks the sections,
 * giving each object a Reader that knows its place for error messages. A value of the wrong type
 * or out of range throws ARSceneError, so a caller gets a whole scene or none. Optional keys left
 * out keep the defaults of the struct's members. Camera keys, plane shapes and light steps come
 * out in strictly rising frame order.
 */
#include "engine/ar/ARSceneDescription.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine::ar {
namespace {

using nlohmann::json;

// Reads one JSON object, naming where a bad value sits.
class Reader {
public:
    // Keeps a reference to the node, so the JSON must outlive the Reader. Refusing anything but an
    // object here lets the other methods look up keys without testing again.
    Reader(const json& node, std::string where) : node_(node), where_(std::move(where)) {
        if (!node_.is_object()) Fail("is not an object");
    }

    [[noreturn]] void Fail(const std::string& why) const { throw ARSceneError(where_ + " " + why); }
    // With where_ "AR scene: plane 2" and key "id" the message reads: AR scene: plane 2: "id" is
    // used by another plane. As it does not return, code after a failed check can rely on the
    // value.
    [[noreturn]] void FailKey(std::string_view key, const std::string& why) const {
        throw ARSceneError(fmt::format("{}: \"{}\" {}", where_, key, why));
    }
    const std::string& Where() const { return where_; }
    bool Has(std::string_view key) const { return node_.contains(key); }
    // A missing key throws the JSON library's own exception, not ARSceneError, so callers test Has
    // first.
    const json& At(std::string_view key) const { return node_.at(std::string(key)); }

    // Refuses unknown keys, so that a misspelt optional key is reported instead of quietly giving
    // the default.
    void OnlyKeys(std::initializer_list<std::string_view> keys) const {
        std::set<std::string_view> allowed(keys);
        for (auto it = node_.begin(); it != node_.end(); ++it)
            if (!allowed.contains(it.key())) FailKey(it.key(), "is not a known key");
    }

    // The fallback is for a missing key only; a key present with null is an error.
    bool Bool(std::string_view key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (!At(key).is_boolean()) FailKey(key, "must be true or false");
        return At(key).get<bool>();
    }
    double Number(std::string_view key, double fallback, double lo, double hi) const {
        if (!Has(key)) return fallback;
        return NumberOf(At(key), key, lo, hi);
    }
    // Apart from Number, this also checks single list elements, with `key` naming the list they
    // sit in. Both bounds are allowed values.
    double NumberOf(const json& v, std::string_view key, double lo, double hi) const {
        if (!v.is_number()) FailKey(key, "must be a number");
        double d = v.get<double>();
        // NaN would pass both comparisons, hence the test for a finite number.
        if (!std::isfinite(d) || d < lo || d > hi)
            FailKey(key, fmt::format("must be between {} and {}", lo, hi));
        return d;
    }
    std::int64_t Frame(std::string_view key, std::int64_t fallback) const {
        if (!Has(key)) return fallback;
        const json& v = At(key);
        // A number written as 3.0 is stored as floating point and is refused too.
        if (!v.is_number_integer()) FailKey(key, "must be a whole number of frames");
        auto f = v.get<std::int64_t>();
        // An unsigned value too large for int64 turns negative on reading, as 18446744073709551615
        // becomes -1, and fails the lower bound.
        if (f < 0 || f > ARSceneDescription::kMaxFrame)
            FailKey(key, fmt::format("must be between 0 and {}", ARSceneDescription::kMaxFrame));
        return f;
    }
    int Int(std::string_view key, int fallback, int lo, int hi) const {
        if (!Has(key)) return fallback;
        const json& v = At(key);
        if (!v.is_number_integer()) FailKey(key, "must be a whole number");
        // Read as 64 bits and checked before narrowing; otherwise 4294967297 could end up as 1.
        auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) FailKey(key, fmt::format("must be between {} and {}", lo, hi));
        return static_cast<int>(i);
    }
    // Needs exactly N elements and has no fallback, so the key must be present.
    template <int N>
    glm::vec<N, float> Vec(std::string_view key, double lo = -1e6, double hi = 1e6) const {
        const json& v = At(key);
        if (!v.is_array() || v.size() != N) FailKey(key, fmt::format("must be a list of {} numbers", N));
        glm::vec<N, float> out(0.0f);
        for (int i = 0; i < N; ++i)
            out[i] = static_cast<float>(NumberOf(v[static_cast<size_t>(i)], key, lo, hi));
        return out;
    }
    std::string String(std::string_view key) const {
        if (!At(key).is_string()) FailKey(key, "must be a string");
        return At(key).get<std::string>();
    }
    const json& List(std::string_view key, std::size_t max) const {
        const json& v = At(key);
        if (!v.is_array()) FailKey(key, "must be a list");
        // Checked before any entry is read, so a list that is too long fails before work is spent
        // on it.
        if (v.size() > max) FailKey(key, fmt::format("has more than {} entries", max));
        return v;
    }

private:
    const json& node_;
    std::string where_;
};

// `position` must be read already, since a lookAt target is a point and the direction is target
// minus position: from (0, 1, 0), a target of (0, 1, 2) gives (0, 0, 2). With neither key the
// fallback stays, which is no rotation for a camera key and the preceding shape's rotation for a
// plane change.
glm::quat ReadRotation(const Reader& r, const glm::vec3& position, glm::quat fallback) {
    if (r.Has("eulerAngles") && r.Has("lookAt")) r.Fail("gives both \"eulerAngles\" and \"lookAt\"");
    if (r.Has("eulerAngles")) return QuaternionFromEuler(r.Vec<3>("eulerAngles", -3600, 3600));
    if (r.Has("lookAt")) {
        glm::vec3 target = r.Vec<3>("lookAt");
        // Target and position in the same spot leave no direction to look in.
        if (glm::length(target - position) < 1e-6f) r.FailKey("lookAt", "is where the camera stands");
        return LookRotation(target - position);
    }
    return fallback;
}

// Matches the text against ToString of each value, so the spelling and case must be the same.
// "None" is a stated alignment and differs from leaving the key out, which leaves the plane's
// optional empty.
PlaneAlignment ReadAlignment(const Reader& r) {
    std::string s = r.String("alignment");
    for (auto a : {PlaneAlignment::None, PlaneAlignment::HorizontalUp, PlaneAlignment::HorizontalDown,
                   PlaneAlignment::Vertical, PlaneAlignment::NotAxisAligned})
        if (s == ToString(a)) return a;
    r.FailKey("alignment", "must be HorizontalUp, HorizontalDown, Vertical, NotAxisAligned or None");
}

// Twice the signed area; the sign tells the winding.
double SignedArea2(const std::vector<glm::vec2>& pts) {
    // Shoelace sum over the edges, with the modulo joining the last point to the first. The square
    // (0,0), (0,1), (1,1), (1,0) adds 0, -1, -1 and 0, giving -2 for an area of 1; the reverse
    // order gives +2. The products are taken in double to keep small areas from being lost.
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& p = pts[i];
        const auto& q = pts[(i + 1) % pts.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a;
}

// Changes only what the object's keys give and leaves the rest of `shape` as the caller filled it.
// Position comes first because ReadRotation needs it for lookAt.
void ReadShape(const Reader& r, ARSceneDescription::PlaneShape& shape) {
    if (r.Has("position")) shape.position = r.Vec<3>("position");
    shape.rotation = ReadRotation(r, shape.position, shape.rotation);
    if (r.Has("size") && r.Has("boundary")) r.Fail("gives both \"size\" and \"boundary\"");
    if (r.Has("size")) {
        glm::vec2 size = r.Vec<2>("size", 0.01, 1000);
        glm::vec2 h = size * 0.5f;
        // A size of [2, 4] gives h = (1, 2) and the corners (-1,-2), (-1,2), (1,2), (1,-2),
        // centred on the plane's position.
        shape.boundary = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
    } else if (r.Has("boundary")) {
        const json& list = r.List("boundary", ARSceneDescription::kMaxBoundaryPoints);
        if (list.size() < 3) r.FailKey("boundary", "needs at least 3 points");
        std::vector<glm::vec2> pts;
        for (const auto& p : list) {
            if (!p.is_array() || p.size() != 2) r.FailKey("boundary", "points must be [x, z] pairs");
            pts.emplace_back(static_cast<float>(r.NumberOf(p[0], "boundary", -1000, 1000)),
                             static_cast<float>(r.NumberOf(p[1], "boundary", -1000, 1000)));
        }
        // Catches points on one line, such as (0,0), (1,0), (2,0), and outlines that cross
        // themselves so that their parts cancel out. The sign is dropped because either winding is
        // accepted.
        if (std::abs(SignedArea2(pts)) < 1e-8) r.FailKey("boundary", "encloses no area");
        shape.boundary = std::move(pts);
    }
}

}  // namespace

// The members of `d` serve as the fallbacks, so the defaults are kept in one place, the struct. An
// empty object is therefore a valid scene.
ARSceneDescription ARSceneDescription::FromJson(const nlohmann::json& j, std::string_view context) {
    ARSceneDescription d;
    Reader top(j, std::string(context));
    top.OnlyKeys({"supported", "needsInstall", "humanSegmentation", "checkingFrames", "installingFrames",
                  "initializingFrames", "camera", "planes", "people", "pointClouds", "light", "cameraImage"});
    d.supported = top.Bool("supported", d.supported);
    d.needsInstall = top.Bool("needsInstall", d.needsInstall);
    d.humanSegmentation = top.Bool("humanSegmentation", d.humanSegmentation);
    d.checkingFrames = top.Int("checkingFrames", d.checkingFrames, 0, 100000);
    d.installingFrames = top.Int("installingFrames", d.installingFrames, 0, 100000);
    d.initializingFrames = top.Int("initializingFrames", d.initializingFrames, 0, 100000);

    if (top.Has("camera")) {
        Reader cam(top.At("camera"), top.Where() + ": camera");
        cam.OnlyKeys({"loop", "path"});
        d.cameraLoop = cam.Bool("loop", false);
        if (cam.Has("path")) {
            const json& path = cam.List("path", kMaxKeys);
            for (size_t i = 0; i < path.size(); ++i) {
                Reader k(path[i], fmt::format("{}: camera path entry {}", top.Where(), i));
                k.OnlyKeys({"frame", "position", "eulerAngles", "lookAt"});
                CameraKey key;
                key.frame = k.Frame("frame", 0);
                if (!k.Has("position")) k.Fail("has no \"position\"");
                key.position = k.Vec<3>("position");
                key.rotation = ReadRotation(k, key.position, key.rotation);
                // A missing frame reads as 0, so only the first entry can leave it out; a later
                // one would fail here.
                if (!d.camera.empty() && key.frame <= d.camera.back().frame)
                    k.FailKey("frame", "must be later than the entry before");
                d.camera.push_back(key);
            }
        }
    }

    if (top.Has("planes")) {
        const json& planes = top.List("planes", kMaxPlanes);
        std::set<std::uint64_t> ids;
        for (size_t i = 0; i < planes.size(); ++i) {
            Reader p(planes[i], fmt::format("{}: plane {}", top.Where(), i));
            p.OnlyKeys({"id", "appearFrame", "removeFrame", "alignment", "position", "eulerAngles", "lookAt",
                        "size", "boundary", "changes"});
            Plane plane;
            // Without an id a plane takes its index plus one. That can clash with a stated id: if
            // plane 0 says 2 and plane 1 says nothing, both are 2 and the second is refused. Ids
            // start at 1, so 0 is not given out.
            plane.id = static_cast<std::uint64_t>(p.Int("id", static_cast<int>(i) + 1, 1, 1'000'000));
            if (!ids.insert(plane.id).second) p.FailKey("id", "is used by another plane");
            plane.appearFrame = p.Frame("appearFrame", 0);
            if (p.Has("removeFrame")) {
                plane.removeFrame = p.Frame("removeFrame", 0);
                // Equal frames are refused as well, so a plane with a removeFrame has at least one
                // frame between appearing and going.
                if (*plane.removeFrame <= plane.appearFrame)
                    p.FailKey("removeFrame", "must be after appearFrame");
            }
            if (p.Has("alignment")) plane.alignment = ReadAlignment(p);
            PlaneShape first;
            // The first shape starts when the plane appears, which keeps `shapes` non-empty for
            // the calls to back() below.
            first.frame = plane.appearFrame;
            ReadShape(p, first);
            // Only the first shape must bring an outline; changes inherit one.
            if (first.boundary.empty()) p.Fail("needs a \"size\" or a \"boundary\"");
            plane.shapes.push_back(first);
            if (p.Has("changes")) {
                const json& changes = p.List("changes", kMaxKeys);
                for (size_t c = 0; c < changes.size(); ++c) {
                    Reader ch(changes[c], fmt::format("{}: change {}", p.Where(), c));
                    ch.OnlyKeys({"frame", "position", "eulerAngles", "lookAt", "size", "boundary"});
                    if (!ch.Has("frame")) ch.Fail("has no \"frame\"");
                    // Starts from the shape before, so a change states only what differs: one with
                    // just a frame and a position keeps rotation and outline. An earlier lookAt
                    // was stored as a rotation, so moving the plane does not aim it again.
                    PlaneShape shape = plane.shapes.back();
                    shape.frame = ch.Frame("frame", 0);
                    // With appearFrame 10 the first change can come at frame 11 at the earliest.
                    if (shape.frame <= plane.shapes.back().frame)
                        ch.FailKey("frame",
                                   "must be later than the plane's appearance and the change before");
                    ReadShape(ch, shape);
                    plane.shapes.push_back(std::move(shape));
                }
            }
            d.planes.push_back(std::move(plane));
        }
    }

    if (top.Has("people")) {
        const json& people = top.List("people", kMaxPeople);
        for (size_t i = 0; i < people.size(); ++i) {
            Reader p(people[i], fmt::format("{}: person {}", top.Where(), i));
            p.OnlyKeys({"position", "radius", "height", "appearFrame", "removeFrame"});
            Person person;
            // Position is the one key a person must have; the size and the frames have defaults.
            if (!p.Has("position")) p.Fail("has no \"position\"");
            person.position = p.Vec<3>("position");
            person.radius = static_cast<float>(p.Number("radius", person.radius, 0.01, 10));
            person.height = static_cast<float>(p.Number("height", person.height, 0.01, 10));
            person.appearFrame = p.Frame("appearFrame", 0);
            if (p.Has("removeFrame")) {
                person.removeFrame = p.Frame("removeFrame", 0);
                if (*person.removeFrame <= person.appearFrame)
                    p.FailKey("removeFrame", "must be after appearFrame");
            }
            d.people.push_back(person);
        }
    }

    if (top.Has("pointClouds")) {
        const json& clouds = top.List("pointClouds", kMaxPointClouds);
        // A set of its own: ids are unique among point clouds, but a plane may have the same
        // number.
        std::set<std::uint64_t> ids;
        for (size_t i = 0; i < clouds.size(); ++i) {
            Reader c(clouds[i], fmt::format("{}: point cloud {}", top.Where(), i));
            c.OnlyKeys({"id", "appearFrame", "removeFrame", "points"});
            PointCloud cloud;
            cloud.id = static_cast<std::uint64_t>(c.Int("id", static_cast<int>(i) + 1, 1, 1'000'000));
            if (!ids.insert(cloud.id).second) c.FailKey("id", "is used by another point cloud");
            cloud.appearFrame = c.Frame("appearFrame", 0);
            if (c.Has("removeFrame")) {
                cloud.removeFrame = c.Frame("removeFrame", 0);
                if (*cloud.removeFrame <= cloud.appearFrame)
                    c.FailKey("removeFrame", "must be after appearFrame");
            }
            if (!c.Has("points")) c.Fail("has no \"points\"");
            // An empty list passes and gives a cloud without points, while a missing "points" key
            // is an error.
            for (const auto& p : c.List("points", kMaxPoints)) {
                if (!p.is_array() || p.size() != 3) c.FailKey("points", "must be [x, y, z] points");
                cloud.positions.emplace_back(static_cast<float>(c.NumberOf(p[0], "points", -1e6, 1e6)),
                                             static_cast<float>(c.NumberOf(p[1], "points", -1e6, 1e6)),
                                             static_cast<float>(c.NumberOf(p[2], "points", -1e6, 1e6)));
            }
            d.pointClouds.push_back(std::move(cloud));
        }
    }

    if (top.Has("light")) {
        const json& light = top.At("light");
        // Reads one step and appends it to d.light, for both the single object and the list form.
        // It compares with the last step stored, so steps must be read in file order.
        auto readStep = [&](const json& node, const std::string& where) {
            Reader s(node, where);
            s.OnlyKeys({"frame", "brightness", "colorTemperature", "colorCorrection"});
            LightStep step;
            step.frame = s.Frame("frame", 0);
            // Has is tested for each value so that a missing key leaves the estimate's own default
            // in place; the fallback 0 passed to Number is not used.
            if (s.Has("brightness"))
                step.estimate.averageBrightness = static_cast<float>(s.Number("brightness", 0, 0, 1));
            if (s.Has("colorTemperature"))
                step.estimate.averageColorTemperature =
                    static_cast<float>(s.Number("colorTemperature", 0, 1000, 40000));
            if (s.Has("colorCorrection")) step.estimate.colorCorrection = s.Vec<4>("colorCorrection", 0, 16);
            if (!d.light.empty() && step.frame <= d.light.back().frame)
                s.FailKey("frame", "must be later than the step before");
            d.light.push_back(step);
        };
        if (light.is_array()) {
            // The limit is checked by hand because "light" may also be a single object, which List
            // would refuse.
            if (light.size() > kMaxKeys)
                top.FailKey("light", fmt::format("has more than {} entries", kMaxKeys));
            for (size_t i = 0; i < light.size(); ++i)
                readStep(light[i], fmt::format("{}: light step {}", top.Where(), i));
        } else {
            readStep(light, top.Where() + ": light");
        }
    }

    if (top.Has("cameraImage")) {
        Reader img(top.At("cameraImage"), top.Where() + ": cameraImage");
        img.OnlyKeys({"width", "height", "color", "file"});
        d.cameraImage.width = img.Int("width", d.cameraImage.width, 1, kMaxImageSide);
        d.cameraImage.height = img.Int("height", d.cameraImage.height, 1, kMaxImageSide);
        // The four numbers are read as floats and cut down to bytes, so 127.9 becomes 127; the
        // range 0 to 255 makes them fit.
        if (img.Has("color")) d.cameraImage.color = glm::u8vec4(img.Vec<4>("color", 0, 255));
        if (img.Has("file")) d.cameraImage.file = img.String("file");
    }
    return d;
}

ARSceneDescription ARSceneDescription::Parse(std::string_view text, std::string_view context) {
    // Checked before parsing, as the parsed tree can take far more memory than the text. The limit
    // is 4u << 20, or 4194304 bytes, and a text of just that size passes.
    if (text.size() > kMaxFileBytes)
        throw ARSceneError(fmt::format("{}: the file is larger than {} bytes", context, kMaxFileBytes));
    json j;
    // Turns the JSON library's parse error into ARSceneError, so callers have one type to catch
    // for bad text and bad values.
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ARSceneError(fmt::format("{}: not JSON ({})", context, e.what()));
    }
    return FromJson(j, context);
}

ARSceneDescription ARSceneDescription::LoadResource(std::string_view path) {
    std::string file(path);
    // "ar/Room" becomes "ar/Room.json". The test minds case, so "Room.JSON" becomes
    // "Room.JSON.json". Messages quote the path as the caller gave it.
    if (!file.ends_with(".json")) file += ".json";
    std::string text;
    try {
        if (!Resources::Exists(file)) throw ARSceneError(fmt::format("AR scene \"{}\": no such file", path));
        text = Resources::ReadText(file);
    } catch (const ResourcePathError& e) {
        // A path the resource system rejects is reported as ARSceneError too; the "no such file"
        // error thrown inside the try is of another type and passes through as it is.
        throw ARSceneError(fmt::format("AR scene \"{}\": {}", path, e.what()));
    }
    return Parse(text, fmt::format("AR scene \"{}\"", path));
}

ARSceneDescription ARSceneDescription::LoadFile(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are on disk, so the size Parse checks is the file's own.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ARSceneError(fmt::format("AR scene {}: cannot be read", file.string()));
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), fmt::format("AR scene {}", file.string()));
}

}  // namespace engine::ar
