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
#include "support/test_folder.h"
#include "support/zip_fixture.h"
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

inline std::string XmlFile(const std::vector<VLRecordValues>& records,
                           const std::string& envelope = "<Envelope Version=\"1.0\">") {
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<VelRnd-Kunde>\r\n" + envelope + "\r\n";
    for (const VLRecordValues& r : records) text += gen::FormatXmlRecord(r, false);
    text += "</Envelope>\r\n</VelRnd-Kunde>\r\n";
    return text;
}

class VelorandTest : public ::testing::Test {
protected:
    void SetUp() override { converter = CreateFrame<TVLConverter>(); }
    void TearDown() override { converter.reset(); }

    std::string Write(const std::string& name, const std::string& content) const {
        return folder_.Write(name, content);
    }
    std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const {
        return testsupport::WriteZip((dir / name).string(), entries);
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

    testsupport::TestFolder folder_{"vk_vl"};
    const fs::path dir = folder_.Path();
    testsupport::ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir.string()};
    testsupport::ScopedEnv config_{"VELORAND_CONFIG_DIR", (dir / "config").string()};
    std::unique_ptr<TVLConverter> converter;
};

}  // namespace vk::vltest
