/*
 * Gives the converter tests a frame to run in: a test base class with its own folder and ZIP
 * archives, a loader that reads ".lst" files line by line into records, a manager that adds one
 * filter and two sort fields to those of its base, and a converter that saves and loads its
 * configuration through a variable-pool file. The converter creates the manager and the manager
 * creates the loader. The fields that the loader splits out of each record then feed the filter
 * values and the sort keys.
 */
#pragma once
// Shared pieces of the conversion framework tests: a private temporary folder per test, ZIP
// archives made with libzip, and a small line-based record format that fills the frame.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "converter/custom_converter.h"
#include "converter/frame.h"
#include "storage/var_pool.h"
#include "support/test_folder.h"
#include "support/zip_fixture.h"

namespace vk::test {

namespace fs = std::filesystem;

// Every test gets its own folder, which also becomes the private temporary folder
// (XDG_RUNTIME_DIR), so that the extraction folder names are predictable.
class TempDirTest : public ::testing::Test {
protected:
    // The expected extraction folder, below the test folder that runtime_ makes the private
    // temporary folder.
    fs::path Temp() const { return dir / "velorand-konverter"; }
    std::string Write(const std::string& name, const std::string& content) const {
        return folder_.Write(name, content);
    }
    // Entries: name and content. A name ending in "@" is stored as a symbolic link to its content.
    std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const {
        return testsupport::WriteZip((dir / name).string(), entries);
    }
    // Every path below the test folder except the given archives and sources.
    std::vector<std::string> Listing() const {
        std::vector<std::string> paths;
        // Paths are made relative to the test folder and sorted, so that the result can be
        // compared with a fixed list.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            paths.push_back(fs::relative(e.path(), dir).string());
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Member order matters: folder_ must exist before dir reads its path, and runtime_ is built
    // from dir. Destruction runs in reverse, so runtime_ ends before the folder does.
    testsupport::TestFolder folder_{"vk_conv"};
    const fs::path dir = folder_.Path();
    testsupport::ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir.string()};
};

// A record is one line "value;key1;key2" of a ".lst" file; its positions are scanned once.
class LineLoader : public TfcSourceLoader {
public:
    // Adds one refusal to the base checks: a file with the extension ".bad" is rejected with a
    // message that names it.
    bool CheckFile(TfcSourceFile& file, std::string& message) override {
        if (!TfcSourceLoader::CheckFile(file, message)) return false;
        if (file.Extension() == ".bad") {
            message = "Die Datei \"" + file.FileName + "\" hat ein unbekanntes Format.";
            return false;
        }
        return true;
    }
    int GetRecordCount(TfcSourceFile& file) override {
        // Positions are rebuilt only while marked invalid. One pass over the whole file stores the
        // offset and length of each line without its "\n"; a last line without "\n" still counts
        // and an empty file gives none. For example, "1;b\n2;a" gives (0,3) and (4,3), and
        // "1\n1\n" gives two records, not three.
        if (file.Positions.Invalid) {
            file.Positions.Clear();
            const std::string data = file.Stream->ReadAt(0, static_cast<std::size_t>(file.Stream->Size()));
            std::size_t start = 0;
            while (start < data.size()) {
                std::size_t end = data.find('\n', start);
                if (end == std::string::npos) end = data.size();
                file.Positions.Add(static_cast<std::int64_t>(start), static_cast<std::int32_t>(end - start));
                start = end + 1;
            }
            file.Positions.Invalid = false;
        }
        return file.Positions.Count();
    }
    void ReadRecord(TfcSourceFile& file, int index) override {
        // Counts every record read, so that a test can see how often records were fetched.
        ++reads;
        const TfcRecPos& pos = file.Positions[index];
        const std::string line = file.Stream->ReadAt(pos.Offset, static_cast<std::size_t>(pos.Length));
        // The line "kaputt" is treated as unreadable: it sets ErrorText and returns without
        // touching the fields of the previous record.
        if (line == "kaputt") {
            ErrorText = "Satz unlesbar";
            return;
        }
        parts.clear();
        std::size_t start = 0;
        // Splits at every ";": "1;b" gives {"1","b"}, a line without ";" gives one field, and
        // empty fields between separators stay as empty strings.
        for (;;) {
            const std::size_t sep = line.find(';', start);
            parts.push_back(line.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
            if (sep == std::string::npos) break;
            start = sep + 1;
        }
    }
    void CollectFilterValue(int filterIndex, TfcFilterValues& values) override {
        // Only filter 0 collects values, namely the first field with the caption "Wert " followed
        // by that value.
        if (filterIndex == 0) values.Add(Part(0), "Wert " + Part(0), 1);
    }
    bool MatchesFilter(int filterIndex, const TfcFilterValues& values) override {
        // Any other filter index looks up an empty value, so it matches only when an empty value
        // is selected.
        return values.IndexOfSelected(filterIndex == 0 ? Part(0) : std::string()) >= 0;
    }
    void BuildSortKey(const TfcSortFields& sortFields, std::string& key) override {
        key.clear();
        // Concatenates the fields named by the sort field numbers: field 0 is the value, and
        // fields 1 and 2 are the keys.
        for (const TfcSortField& field : sortFields) key += Part(static_cast<std::size_t>(field.Number));
    }

    // A field beyond the end of the line reads as empty.
    std::string Part(std::size_t i) const { return i < parts.size() ? parts[i] : std::string(); }

    std::vector<std::string> parts;
    int reads = 0;
};

class LineManager : public TfcCustomManager {
public:
    using TfcCustomManager::TfcCustomManager;
    void CreateFilters() override {
        TfcCustomManager::CreateFilters();
        // The tests address this filter as Filters[0] and expect its name "Wert" in messages.
        Filters.AddFilter("Wert", "Wert", CompareNumeric, "00", true, "Nummer des Werts", "Werte");
    }
    void CreateSortFields() override {
        TfcCustomManager::CreateSortFields();
        // Numbers 1 and 2 are the field indexes that BuildSortKey reads.
        SortFields.Add("Erster Schlüssel", 1);
        SortFields.Add("Zweiter Schlüssel", 2);
    }
    void CreateLoader() override {
        Loader = std::make_unique<LineLoader>();
        // Only ".lst" entries of an archive are taken as sources.
        Loader->Files.OnGetArchiveMasks = [](const std::string&, std::vector<std::string>& masks) {
            masks = {"*.lst"};
        };
    }
    LineLoader& Lines() { return static_cast<LineLoader&>(*Loader); }
};

class TestConfigFile : public TFileVarPool {
public:
    using TFileVarPool::TFileVarPool;
    std::string GetIdentifier() const override { return "Konverter-Test"; }
};

class LineConverter : public TfcCustomConverter {
public:
    void CreateManager() override { Manager = CreateFrame<LineManager>(); }
    void LoadFromFile(const std::string& path) override {
        // The base part loads first; then the configuration values are read from the same file.
        TfcCustomConverter::LoadFromFile(path);
        TestConfigFile file(path);
        file.Open(vpmRead);
        LoadConfiguration(file);
        file.Close();
    }
    void SaveToFile(const std::string& path) override {
        TestConfigFile file(path);
        file.Open(vpmWrite);
        SaveConfiguration(file);
        file.Close();
    }
    LineManager& Lines() { return static_cast<LineManager&>(*Manager); }
};

}  // namespace vk::test
