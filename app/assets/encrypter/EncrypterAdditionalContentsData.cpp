/*
 * Turns the text of a package manifest into records and a record back into its line. ParseManifest
 * cuts the text into lines and each line into fields, and checks them before the record is added;
 * an exception drops the records gathered so far. ToLine writes the fields in the order in which
 * ParseManifest reads them.
 */
#include "app/assets/encrypter/EncrypterAdditionalContentsData.h"

#include <charconv>
#include <stdexcept>

namespace Tumbra::Encrypter {

namespace {

// The whole field must be the number: "-12" passes, while "", "+12", " 12", "12x" and a value
// beyond 64 bits are refused.
std::int64_t ParseInt64(std::string_view s, const std::string& where) {
    std::int64_t v = 0;
    const auto* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || ptr != end) throw std::invalid_argument(where + ": not a decimal integer");
    return v;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::vector<EncrypterAdditionalContentsData> EncrypterAdditionalContentsData::ParseManifest(std::string_view text) {
    if (text.size() > kMaxManifestBytes) throw std::invalid_argument("manifest too large");
    std::vector<EncrypterAdditionalContentsData> out;
    std::size_t pos = 0;
    std::size_t lineNo = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        // A line holding just a carriage return is not empty: it counts as one field and is
        // refused below.
        if (line.empty()) break;  // everything after an empty line is ignored
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo);
        if (lineNo > kMaxLines) throw std::invalid_argument("manifest has too many lines");
        std::vector<std::string_view> f;
        std::size_t start = 0;
        // A trailing tab yields an empty last field. Splitting stops at the seventh field, which
        // is enough to refuse the line without collecting thousands of them.
        while (true) {
            const std::size_t tab = line.find('\t', start);
            f.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
            if (f.size() > 6) break;
        }
        if (f.size() != 6) throw std::invalid_argument(where + ": expected 6 tab-separated fields");
        for (const auto& field : f) {
            if (field.size() > kMaxFieldBytes) throw std::invalid_argument(where + ": field too long");
        }
        EncrypterAdditionalContentsData d;
        d.labelName = std::string(f[0]);
        if (d.labelName.empty() || d.labelName.find('\r') != std::string::npos || d.labelName.find('\0') != std::string::npos) {
            throw std::invalid_argument(where + ": empty or malformed label");
        }
        d.hash = ParseInt64(f[1], where + " hash");
        d.password = std::string(f[2]);
        d.fileSize = ParseInt64(f[3], where + " fileSize");
        if (d.fileSize < 0 || d.fileSize > kMaxFileSize) throw std::invalid_argument(where + ": fileSize out of range");
        d.fileHash = std::string(f[4]);
        // The carriage return is left out for the check only. The record keeps it, so whoever
        // compares fileHash has to strip it first.
        std::string_view hashDigits = f[4];
        if (!hashDigits.empty() && hashDigits.back() == '\r') hashDigits.remove_suffix(1);
        if (hashDigits.size() != 40) throw std::invalid_argument(where + ": fileHash is not 40 hexadecimal digits");
        for (char c : hashDigits) {
            if (!IsHex(c)) throw std::invalid_argument(where + ": fileHash is not 40 hexadecimal digits");
        }
        d.assetPath = std::string(f[5]);
        out.push_back(std::move(d));
    }
    return out;
}

std::string EncrypterAdditionalContentsData::ToLine() const {
    return labelName + "\t" + std::to_string(hash) + "\t" + password + "\t" + std::to_string(fileSize) + "\t" + fileHash +
           "\t" + assetPath + "\n";
}

}  // namespace Tumbra::Encrypter
