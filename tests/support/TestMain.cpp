// The main of every test program: its environment first, then the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    setenv("ZELMAR_TEST_TMP", ZELMAR_TEST_TMP, 0);
    setenv("ZELMAR_SOURCE_DIR", ZELMAR_SOURCE_DIR, 0);
    setenv("ZELMAR_BINARY_DIR", ZELMAR_BINARY_DIR, 0);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        const std::string runtime = std::string(ZELMAR_TEST_TMP) + "/runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    if (ZELMAR_TEST_GUI) {
        // Widgets are real but need no screen; the desktop's theme plays no part.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("QT_QPA_PLATFORMTHEME");
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
