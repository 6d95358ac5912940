// vl_generate: writes synthetic Velorand delivery files.
//
//   vl_generate --format=txt|csv|xml --records=N --out=DIR [--seed=S] [--files=K] [--zip]
//
// Writes K files (default 1) of N records each, named velorand_<seed>_<k>.<ext>, into DIR; with
// --zip they go into one archive DIR/velorand_<seed>.zip instead. The output depends only on the
// arguments. Prints the written paths.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "generator/vl_generator.h"

namespace {

namespace fs = std::filesystem;
using vk::gen::VLOutputFormat;

// records starts at -1 to mark "not given". format needs its own flag because it already has a
// default value.
struct Options {
    VLOutputFormat format = VLOutputFormat::Txt;
    bool formatGiven = false;
    int64_t records = -1;
    uint64_t seed = 1;
    int files = 1;
    std::string out;
    bool zip = false;
};

// Prints the problem and the usage line, and returns 2, which main passes on as the exit code.
int Usage(const std::string& problem) {
    std::cerr << "vl_generate: " << problem << "\n"
              << "usage: vl_generate --format=txt|csv|xml --records=N --out=DIR [--seed=S] "
                 "[--files=K] [--zip]\n";
    return 2;
}

bool ParseNumber(const std::string& text, uint64_t& value) {
    // Accepts digits only. stoull alone would skip leading spaces and take a minus sign, wrapping
    // "-1" to the largest value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        // Values above the range of uint64_t throw out_of_range, which ends up as false.
        value = std::stoull(text);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Each argument is split at its first '='; without one, the value is empty. If an option is
// repeated, the last one wins.
bool ParseArguments(int argc, char** argv, Options& o, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        uint64_t number = 0;
        if (name == "--format") {
            // The comma expression stores the message and then returns false.
            if (!vk::gen::ParseOutputFormat(value, o.format)) return problem = "unknown format " + value, false;
            o.formatGiven = true;
        } else if (name == "--records" && ParseNumber(value, number) && number <= 100000000) {
            o.records = static_cast<int64_t>(number);
        } else if (name == "--seed" && ParseNumber(value, number)) {
            o.seed = number;
        } else if (name == "--files" && ParseNumber(value, number) && number >= 1 && number <= 9999) {
            o.files = static_cast<int>(number);
        } else if (name == "--out" && !value.empty()) {
            o.out = value;
        } else if (arg == "--zip") {
            o.zip = true;
        } else {
            return problem = "bad argument " + arg, false;
        }
    }
    if (!o.formatGiven) return problem = "--format is missing", false;
    if (o.records < 0) return problem = "--records is missing", false;
    if (o.out.empty()) return problem = "--out is missing", false;
    return true;
}

// ZIP_TRUNCATE replaces an existing archive. Entries are named by file name only, so the folder is
// not stored.
bool WriteZip(const fs::path& archive, const std::vector<fs::path>& files) {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    for (const auto& file : files) {
        zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
        // If zip_file_add fails, the source is still owned here and is freed. zip_discard then
        // drops the archive without writing it.
        if (!source || zip_file_add(zip, file.filename().c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            if (source) zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    // libzip reads the source files only in zip_close, so the loose files may be removed only
    // after this returns.
    return zip_close(zip) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string problem;
    if (!ParseArguments(argc, argv, o, problem)) return Usage(problem);

    std::error_code ec;
    // Errors are ignored here; a folder that could not be made shows up as a write failure below.
    fs::create_directories(o.out, ec);
    const vk::gen::TVLGenerator generator(o.seed);
    std::vector<fs::path> written;
    // For example, with seed 7 and k = 0 the name is velorand_7_1 followed by the format's
    // extension.
    for (int k = 0; k < o.files; ++k) {
        const fs::path path = fs::path(o.out) / ("velorand_" + std::to_string(o.seed) + "_" + std::to_string(k + 1) +
                                                 std::string(vk::gen::FileExtension(o.format)));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // The same generator is used for every file; only the file index k changes between calls.
        if (out) vk::gen::WriteDeliveryFile(out, o.format, generator, k, o.records);
        // Closing before the check makes errors from the final flush count as a write failure.
        out.close();
        if (!out) {
            std::cerr << "vl_generate: cannot write " << path.string() << "\n";
            return 1;
        }
        written.push_back(path);
    }
    if (o.zip) {
        const fs::path archive = fs::path(o.out) / ("velorand_" + std::to_string(o.seed) + ".zip");
        if (!WriteZip(archive, written)) {
            std::cerr << "vl_generate: cannot write " << archive.string() << "\n";
            return 1;
        }
        // After a good archive the loose files are deleted, with errors ignored, and only the
        // archive path is printed.
        for (const auto& file : written) fs::remove(file, ec);
        written = {archive};
    }
    for (const auto& path : written) std::cout << path.string() << "\n";
    return 0;
}
