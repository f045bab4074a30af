/*
 * Runs the packer from the command line in one of two modes: packing a description as given, or
 * building the sample asset server tree from a layout. Both modes end in one PackResult, whose
 * files are listed on stdout, while warnings and errors go to stderr. The exit status is 0 on
 * success, 1 when an exception stops the run and 2 for wrong arguments.
 */
#include <fstream>
#include <iostream>
#include <string>

#include "tools/packer/Packer.h"
#include "tools/packer/SampleAssetServer.h"

namespace {

nlohmann::json ReadDescription(const char* file) {
    std::ifstream in(file);
    if (!in) throw mirova::packer::PackError(std::string("cannot read ") + file);
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // A parse error is rethrown as PackError with the file name in front, so the user can tell
        // which input was bad.
        throw mirova::packer::PackError(std::string(file) + ": " + e.what());
    }
}

}  // namespace

// packer <content folder> <package description .json> <output folder>
// packer --sample-server <layout .json> <content folder> <sample folder> <output folder>
int main(int argc, char** argv) {
    // argc counts the program name too, so the sample mode has 6 and the plain mode 4; argv[1] is
    // compared only once argc is known to be 6.
    const bool sampleServer = argc == 6 && std::string(argv[1]) == "--sample-server";
    if (argc != 4 && !sampleServer) {
        std::cerr << "usage: packer <content folder> <package description .json> <output folder>\n"
                     "       packer --sample-server <layout .json> <content folder> <sample folder> <output "
                     "folder>\n";
        return 2;
    }
    try {
        mirova::packer::PackResult result;
        if (sampleServer) {
            auto built =
                mirova::packer::SampleAssetServer::Build(ReadDescription(argv[2]), argv[3], argv[4], argv[5]);
            for (const auto& w : built.warnings) std::cerr << "packer: warning: " << w << "\n";
            result = std::move(built.pack);
        } else {
            const auto description = mirova::packer::PackageDescription::FromJson(ReadDescription(argv[2]));
            result = mirova::packer::Pack(description, argv[1], argv[3]);
        }
        for (const auto& [name, file] : result.files) std::cout << name << " -> " << file.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "packer: " << e.what() << "\n";
        return 1;
    }
}
