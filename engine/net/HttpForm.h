#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

// Fields sent as application/x-www-form-urlencoded.
class UrlEncodedForm {
public:
    UrlEncodedForm() = default;
    UrlEncodedForm(std::initializer_list<std::pair<std::string, std::string>> fields) : fields_(fields) {}

    UrlEncodedForm& Add(std::string_view name, std::string_view value) {
        fields_.emplace_back(name, value);
        return *this;
    }
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    // "name=value&..." with every byte but the unreserved ones percent-encoded.
    std::string Encode() const;

    // Percent-encodes every byte but ALPHA / DIGIT / "-" / "." / "_" / "~".
    static std::string Escape(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Fields and files sent as multipart/form-data.
class MultipartForm {
public:
    struct Part {
        std::string name;
        std::string data;
        std::string fileName;     // empty: a plain field
        std::string contentType;  // empty: none sent (a field) or application/octet-stream (a file)
    };

    MultipartForm& AddField(std::string_view name, std::string_view value) {
        parts_.push_back({std::string(name), std::string(value), {}, {}});
        return *this;
    }
    MultipartForm& AddFile(std::string_view name, std::string_view data, std::string_view fileName,
                           std::string_view contentType = "application/octet-stream") {
        parts_.push_back(
            {std::string(name), std::string(data), std::string(fileName), std::string(contentType)});
        return *this;
    }
    const std::vector<Part>& Parts() const { return parts_; }

private:
    std::vector<Part> parts_;
};

}  // namespace engine::net
