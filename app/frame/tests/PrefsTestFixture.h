/*
 * Opens the shared preference store on a file in a folder made for the one test, and closes it
 * before the folder is removed. Reopen closes and opens that same file, so a test can check what
 * was really stored.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/storage/Preferences.h"

// A preference store of its own, in a fresh folder, for each test.
class PrefsTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirova-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "preferences.sqlite";
        engine::Preferences::Open(file);
    }
    void TearDown() override {
        engine::Preferences::Close();
        std::filesystem::remove_all(dir);
    }
    void Reopen() {
        engine::Preferences::Close();
        engine::Preferences::Open(file);
    }

    std::filesystem::path dir;
    std::filesystem::path file;
};
