#pragma once
// Shared pieces of the Velorand loader, manager and converter tests: a private folder per test
// (also the temporary and the configuration folder), delivery files built from generated records
// with chosen values, and ZIP archives.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "converter/frame.h"
#include "generator/vl_generator.h"
#include "velorand/velorand_loader.h"
#include "velorand/velorand_manager.h"
#include "velorand/vl_converter.h"

namespace vk::vltest {

namespace fs = std::filesystem;
using gen::VLRecordValues;

// Generated record `index` with the given address attribute and Velorand identifier ("" keeps
// the generated value).
inline VLRecordValues Record(int index, const std::string& adrMerk = {}, const std::string& velRndID = {}) {
    VLRecordValues r = gen::TVLGenerator(7).MakeRecord(0, index);
    if (!adrMerk.empty()) r.Values[vfAdrMerk] = adrMerk;
    if (!velRndID.empty()) r.Values[vfVelRndID] = velRndID;
    return r;
}

inline std::string TxtFile(const std::vector<VLRecordValues>& records) {
    std::string text;
    for (const VLRecordValues& r : records) text += gen::FormatTxtRecord(r);
    return text;
}

inline std::string CsvFile(const std::vector<VLRecordValues>& records, const std::string& eol = "\r\n") {
    std::string text(kVLCsvHeader);
    text += eol;
    for (const VLRecordValues& r : records) text += gen::FormatCsvLine(r) + eol;
    return text;
}

inline std::string XmlFile(const std::vector<VLRecordValues>& records, const std::string& envelope = "<Envelope Version=\"1.0\">") {
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<VelRnd-Kunde>\r\n" + envelope + "\r\n";
    for (const VLRecordValues& r : records) text += gen::FormatXmlRecord(r, false);
    text += "</Envelope>\r\n</VelRnd-Kunde>\r\n";
    return text;
}

class VelorandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vk_vl_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Remember("XDG_RUNTIME_DIR", dir.string());
        Remember("VELORAND_CONFIG_DIR", (dir / "config").string());
        converter = CreateFrame<TVLConverter>();
    }
    void TearDown() override {
        converter.reset();
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string Write(const std::string& name, const std::string& content) const {
        const fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const {
        const std::string path = (dir / name).string();
        int error = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(z, nullptr);
        for (const auto& [entryName, content] : entries) {
            zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
            EXPECT_GE(zip_file_add(z, entryName.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    TfcCustomManager& Manager() { return *converter->Manager; }
    TVelorandLoader& Loader() { return static_cast<TVelorandLoader&>(*converter->Manager->Loader); }
    void AddSource(const std::string& path) { Loader().Files.Add(path, true); }
    // Statistics over the sources; the manager's ErrorText on failure, "" on success.
    std::string Statistics() {
        Manager().ResetStatistics();
        Manager().CalcStatistics();
        return Manager().ErrorText;
    }

    fs::path dir;
    std::unique_ptr<TVLConverter> converter;

private:
    void Remember(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace vk::vltest
