#pragma once
// Test fixtures for code that uses the settings store: a fresh configuration folder
// (VELORAND_CONFIG_DIR) per test, and optionally the program's store installed in it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/settings.h"

namespace vk::fixtures {

inline constexpr const char* kTestRootPath = "\\Software\\Tarvenia AG\\Velorand-Konverter\\Settings";

// A private configuration folder for the lifetime of the object; the previous environment
// value is restored afterwards.
class TempConfigDir {
public:
    TempConfigDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vk-config-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        if (const char* old = std::getenv("VELORAND_CONFIG_DIR")) previous_ = old, hadPrevious_ = true;
        ::setenv("VELORAND_CONFIG_DIR", dir_.c_str(), 1);
    }
    ~TempConfigDir() {
        if (hadPrevious_)
            ::setenv("VELORAND_CONFIG_DIR", previous_.c_str(), 1);
        else
            ::unsetenv("VELORAND_CONFIG_DIR");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempConfigDir(const TempConfigDir&) = delete;
    TempConfigDir& operator=(const TempConfigDir&) = delete;

    const std::filesystem::path& Path() const { return dir_; }
    std::filesystem::path RegistryFile() const { return dir_ / "registry.txt"; }

private:
    std::filesystem::path dir_;
    std::string previous_;
    bool hadPrevious_ = false;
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
