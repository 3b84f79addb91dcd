#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The title the running test program should carry, found apart from the code under test:
// its file name as it lies on disk, which holds no "." and no capital (checked here), so
// that the title is that name whole.
inline std::string ProgramTitle() {
    std::string name = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(name.find_first_of(".ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << name;
    return name;
}
