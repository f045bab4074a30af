// samplegen: writes the fictional sample content (VRM models, clips, a
// performance with a prop, backgrounds, event images) for the characters
// and costumes that the master data lists.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/samplegen/SampleContent.h"

int main(int argc, char** argv) {
    std::string master, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--master")
            master = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: samplegen --master <content/master dir> --out <dir>\n");
        return 2;
    }
    try {
        samplegen::GenerateAll(samplegen::LoadMasterData(master), out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "samplegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
