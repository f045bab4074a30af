/*
 * Collects entries in memory and lays them out as one container: a 36-byte header, the table, then
 * the data blobs. AddEntry does the checking of names, sizes and duplicates, so Write can rely on
 * the limits when it narrows sizes to 16 bits. Write measures the table first, because the blob
 * offsets stored in it depend on its size, and WriteToFile puts the result on disk.
 */
#include "engine/bundle/BundleWriter.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/bundle/BundleFormat.h"

namespace engine {

namespace bf = bundle_format;

namespace {

// Integers are stored low byte first by shifting, whatever the host's byte order: 36 becomes 24 00
// in hex.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutString(std::vector<std::uint8_t>& out, const std::string& s) {
    // The cast loses nothing, since CheckText has limited the strings to 1024 bytes or fewer.
    PutU16(out, static_cast<std::uint16_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

void CheckText(const std::string& s, std::size_t max, const char* what) {
    if (s.empty() || s.size() > max) throw std::invalid_argument(std::string("bundle ") + what + " is empty or too long");
}

}  // namespace

void BundleWriter::AddEntry(std::string path, std::string type, std::vector<std::uint8_t> data,
                            std::vector<SubAsset> subAssets) {
    // Everything is checked before entries_ is touched, so a call that throws leaves the writer as
    // it was.
    CheckText(path, bf::kMaxPathBytes, "path");
    CheckText(type, bf::kMaxTypeBytes, "type");
    if (data.size() > bf::kMaxBlobSize) throw std::invalid_argument("bundle entry too large: " + path);
    if (subAssets.size() > bf::kMaxSubAssets) throw std::invalid_argument("too many sub-assets: " + path);
    std::set<std::string> names;
    for (const auto& s : subAssets) {
        CheckText(s.name, bf::kMaxSubAssetNameBytes, "sub-asset name");
        CheckText(s.type, bf::kMaxTypeBytes, "sub-asset type");
        if (s.data.size() > bf::kMaxBlobSize) throw std::invalid_argument("sub-asset too large: " + s.name);
        // The set holds folded names, so "Icon" and "icon" in one entry count as duplicates.
        if (!names.insert(bf::FoldCase(s.name)).second) throw std::invalid_argument("duplicate sub-asset: " + s.name);
    }
    const std::string key = bf::FoldCase(path);
    for (const auto& e : entries_) {
        if (bf::FoldCase(e.path) == key) throw std::invalid_argument("duplicate bundle path: " + path);
    }
    if (entries_.size() >= bf::kMaxEntries) throw std::invalid_argument("too many bundle entries");
    entries_.push_back({std::move(path), std::move(type), std::move(data), std::move(subAssets)});
}

void BundleWriter::AddText(std::string path, std::string_view text) {
    AddEntry(std::move(path), "text", std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Sorts pointers, leaving entries_ untouched. Folded paths are unique, so no two entries tie and
// the order of adding cannot show in the output.
std::vector<std::uint8_t> BundleWriter::Write() const {
    std::vector<const Entry*> order;
    for (const auto& e : entries_) order.push_back(&e);
    std::sort(order.begin(), order.end(),
              [](const Entry* a, const Entry* b) { return bf::FoldCase(a->path) < bf::FoldCase(b->path); });

    // The table's size does not depend on the offsets, so it is measured first.
    std::size_t tocSize = 0;
    // Must add up exactly what the next loop writes. A path "Sheet.png" of type "text" takes 26 +
    // 9 + 4 = 39 bytes, and a sub-asset "Icon" of type "text" another 24 + 4 + 4 = 32.
    for (const Entry* e : order) {
        tocSize += bf::kMinRecordSize + e->path.size() + e->type.size();
        for (const auto& s : e->subAssets) tocSize += 2 + s.name.size() + 2 + s.type.size() + 8 + 8 + 4;
    }
    if (tocSize > bf::kMaxTocSize) throw std::invalid_argument("bundle table too large");

    std::vector<std::uint8_t> toc;
    toc.reserve(tocSize);
    // Offsets count from the start of the container, so the first blob begins right behind the
    // table: with a 71-byte table, at 36 + 71 = 107.
    std::uint64_t offset = bf::kHeaderSize + tocSize;
    for (const Entry* e : order) {
        PutString(toc, e->path);
        PutString(toc, e->type);
        PutU64(toc, offset);
        PutU64(toc, e->data.size());
        PutU32(toc, bf::Crc32(e->data));
        offset += e->data.size();
        PutU16(toc, static_cast<std::uint16_t>(e->subAssets.size()));
        for (const auto& s : e->subAssets) {
            PutString(toc, s.name);
            PutString(toc, s.type);
            PutU64(toc, offset);
            PutU64(toc, s.data.size());
            PutU32(toc, bf::Crc32(s.data));
            offset += s.data.size();
        }
    }

    std::vector<std::uint8_t> out(bf::kMagic.begin(), bf::kMagic.end());
    out.reserve(offset);
    PutU16(out, bf::kVersion);
    PutU16(out, 0);  // flags
    PutU32(out, static_cast<std::uint32_t>(order.size()));
    PutU32(out, static_cast<std::uint32_t>(toc.size()));
    PutU32(out, bf::Crc32(toc));
    PutU64(out, offset);  // total length
    // The checksum covers the 32 bytes before it (8 magic, 2 + 2 + 4 + 4 + 4, 8 length) and its
    // own 4 bring the header to 36, so it has to be the last field.
    PutU32(out, bf::Crc32(out));
    out.insert(out.end(), toc.begin(), toc.end());
    // Blobs follow in the order in which the table loop handed out offsets, an entry's own data
    // before its sub-assets; changing one loop alone would make the offsets point at wrong bytes.
    for (const Entry* e : order) {
        out.insert(out.end(), e->data.begin(), e->data.end());
        for (const auto& s : e->subAssets) out.insert(out.end(), s.data.begin(), s.data.end());
    }
    return out;
}

void BundleWriter::WriteToFile(const std::filesystem::path& path) const {
    // Built before a file is opened, so a bundle that is refused creates nothing on disk.
    const auto bytes = Write();
    auto tmp = path;
    // Appends to the whole name, as in "a.bundle.tmp", which keeps both names in one directory for
    // the rename.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::system_error(errno, std::generic_category(), "cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace engine
