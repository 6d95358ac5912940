#pragma once
// Test fixtures for code that uses the settings store: a fresh configuration folder
// (VELORAND_CONFIG_DIR) per test, and optionally the program's store installed in it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/settings.h"
#include "support/test_folder.h"

namespace vk::fixtures {

inline constexpr const char* kTestRootPath = "\\Software\\Tarvenia AG\\Velorand-Konverter\\Settings";

// A private configuration folder for the lifetime of the object; the previous environment
// value is restored afterwards.
class TempConfigDir {
public:
    const std::filesystem::path& Path() const { return folder_.Path(); }
    std::filesystem::path RegistryFile() const { return Path() / "registry.txt"; }

private:
    testsupport::TestFolder folder_{"vk-config"};
    testsupport::ScopedEnv env_{"VELORAND_CONFIG_DIR", folder_.Path().string()};
};

// The program's store (TfcSettings) in a fresh folder, installed as Settings() for the test.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : settings_(std::make_unique<TfcSettings>(kTestRootPath)) { SetSettings(settings_.get()); }
    ~SettingsTest() override { SetSettings(nullptr); }

    TfcSettings& Store() { return *settings_; }
    // A second store on the same file, as another running program would see it.
    std::unique_ptr<TfcSettings> OtherProgram() const { return std::make_unique<TfcSettings>(kTestRootPath); }

    TempConfigDir config_;
    std::unique_ptr<TfcSettings> settings_;
};

}  // namespace vk::fixtures
