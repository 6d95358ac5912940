#pragma once
// Shared helpers of the export filter tests: a private folder, whole-file reading and one
// export run through the filter protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_filter.h"
#include "support/test_folder.h"

namespace vk::test {

struct Column {
    std::string name;
    int dataType;
    int size = 0;
    int decimals = -1;
};
using Rows = std::vector<std::vector<std::string>>;

class FilterTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

    static std::string ReadBytes(const std::string& path) { return testsupport::ReadFile(path); }

    static void SetColumns(TExportFilter& filter, const std::vector<Column>& columns) {
        filter.FieldDefs().Clear();
        for (const Column& c : columns)
            filter.FieldDefs().AddField(c.name, static_cast<std::uint8_t>(c.dataType), c.size, c.decimals);
    }

    static void AppendRow(TExportFilter& filter, const std::vector<std::string>& row) {
        filter.Append();
        for (std::size_t i = 0; i < row.size(); ++i) filter.SetFieldValue(static_cast<int>(i), row[i]);
        filter.Post();
    }

    // The whole protocol: columns, Open, every row, Close; returns the file's bytes.
    std::string Export(TExportFilter& filter, const std::vector<Column>& columns, const Rows& rows) {
        SetColumns(filter, columns);
        filter.Open();
        for (const auto& row : rows) AppendRow(filter, row);
        filter.Close();
        return ReadBytes(filter.FileName());
    }

    // A fresh folder of its own: tests of several builds may run at the same time.
    testsupport::TestFolder folder_{"vk-filters"};
};

}  // namespace vk::test
