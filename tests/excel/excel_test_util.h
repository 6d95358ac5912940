#pragma once
// Helpers of the workbook tests: a private temporary folder, running the independent readers
// (python3 with xlrd, LibreOffice) and comparing their dumps line by line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace vk::test {

// A private temporary folder, removed afterwards; its path as text, for shell commands.
class TempDir : public testsupport::TestFolder {
public:
    TempDir() : TestFolder("vk-excel") {}
    std::string File(const std::string& name) const { return (TestFolder::Path() / name).string(); }
    std::string Path() const { return TestFolder::Path().string(); }
};

// Runs a shell command; returns its standard output and sets `status` to its exit status.
inline std::string Run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int raw = ::pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// Debian's python3 carries python3-xlrd; a python3 earlier on PATH may not.
inline std::string Python() { return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

inline std::string ReadXlsScript() { return std::string(VK_SOURCE_DIR) + "/tests/excel/read_xls.py"; }

// The xlrd dump of the given files (see read_xls.py).
inline std::string XlrdDump(const std::vector<std::string>& files) {
    std::string command = Python() + " " + ReadXlsScript();
    for (const auto& f : files) command += " '" + f + "'";
    int status = 0;
    std::string out = Run(command + " 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    return out;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Compares line by line and reports the first difference only (dumps can be long).
inline void ExpectSameLines(const std::string& actual, const std::string& expected) {
    const auto a = Lines(actual);
    const auto e = Lines(expected);
    for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
        const std::string got = i < a.size() ? a[i] : "<missing>";
        const std::string want = i < e.size() ? e[i] : "<missing>";
        if (got != want) {
            ADD_FAILURE() << "line " << i + 1 << "\n  got:  " << got.substr(0, 300)
                          << "\n  want: " << want.substr(0, 300);
            return;
        }
    }
}

}  // namespace vk::test
