#include <fstream>
#include <iostream>

#include "tools/packer/Packer.h"

// packer <content folder> <package description .json> <output folder>
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: packer <content folder> <package description .json> <output folder>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[2]);
        if (!in) throw mirova::packer::PackError(std::string("cannot read ") + argv[2]);
        const auto description = mirova::packer::PackageDescription::FromJson(nlohmann::json::parse(in));
        const auto result = mirova::packer::Pack(description, argv[1], argv[3]);
        for (const auto& [name, file] : result.files) std::cout << name << " -> " << file.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "packer: " << e.what() << "\n";
        return 1;
    }
}
