/*
 * Checks which request paths AssetTree resolves to a file and which it refuses, using a temporary
 * folder with real files inside and outside the tree, and how its constructor treats a missing or
 * an empty root.
 */
#include "tools/sandbox/AssetTree.h"

#include <gtest/gtest.h>

#include "tools/sandbox/tests/SandboxTestSupport.h"

namespace sandbox {
namespace {

using testsupport::TempDir;

TEST(AssetTreeTest, ServesFilesInsideAndRefusesEverythingElse) {
    TempDir dir;
    dir.Write("tree/Android/bundle.bin", "bytes");
    dir.Write("tree/Event/page.html", "<p>");
    // Lies beside the tree and really exists, so the cases that reach for it cannot pass merely
    // because the file is missing.
    dir.Write("secret.txt", "outside");
    std::filesystem::create_symlink(dir.Path() / "secret.txt", dir.Path() / "tree" / "link.txt");
    // Points at the tree's parent, which makes "up/secret.txt" a path with no ".." that still
    // leaves the tree.
    std::filesystem::create_directory_symlink(dir.Path(), dir.Path() / "tree" / "up");
    AssetTree tree(dir.Path() / "tree");

    EXPECT_TRUE(tree.Resolve("Android/bundle.bin"));
    EXPECT_TRUE(tree.Resolve("Event/page.html"));
    struct Case {
        const char* path;
        const char* why;
    };
    for (const Case& c :
         {Case{"../secret.txt", "parent segment"}, Case{"Android/../../secret.txt", "parent inside"},
          Case{"/etc/passwd", "absolute"}, Case{"Android", "a folder"}, Case{"", "empty"},
          Case{"Android//bundle.bin", "empty segment"}, Case{"./Android/bundle.bin", "dot segment"},
          Case{"Android\\bundle.bin", "backslash"}, Case{"link.txt", "link leading outside"},
          Case{"up/secret.txt", "folder link leading outside"}, Case{"missing.bin", "no such file"}}) {
        EXPECT_FALSE(tree.Resolve(c.path)) << c.why << ": " << c.path;
    }
    // The explicit length of 20 keeps the NUL and the "x" after the 18 characters of a valid path;
    // a plain C string would end at the NUL and resolve.
    EXPECT_FALSE(tree.Resolve(std::string("Android/bundle.bin\0x", 20))) << "NUL";
}

TEST(AssetTreeTest, AFolderThatIsNotThereIsRefusedAtOnce) {
    EXPECT_THROW(AssetTree("/nonexistent/sandbox/assets"), std::runtime_error);
    // An empty root is no error: it builds a tree that is switched off.
    EXPECT_FALSE(AssetTree("").Enabled());
}

}  // namespace
}  // namespace sandbox
