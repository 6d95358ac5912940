// Appending through the data pool against a plain buffered std::ofstream writing the same
// records, and a var pool of one million typed items written and read back.
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "storage/data_pool.h"
#include "storage/var_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kRecord = 1589;  // one fixed-width delivery record
// 500 MiB, which is 524,288,000 bytes, the same limit for both writers.
constexpr std::int64_t kTotal = 500LL * 1024 * 1024;

// Fractional seconds on the steady clock, which changes to the system clock cannot move.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Letters cycle from A to Z: byte 0 is 'A', byte 25 is 'Z' and byte 26 is 'A' again. Both writers
// get these identical bytes.
std::vector<char> Record() {
    std::vector<char> record(kRecord);
    for (std::size_t i = 0; i < kRecord; ++i) record[i] = static_cast<char>('A' + i % 26);
    return record;
}

// The time covers constructing, opening and closing the pool, so whatever Close still writes is
// counted too.
double AppendPool(const std::string& path, const std::vector<char>& record) {
    const auto start = Clock::now();
    vk::TDataPool pool(path);
    pool.Open();
    // The loop runs while the count is below kTotal, so it overshoots: 329,949 records or
    // 524,288,961 bytes, 961 over 500 MiB. The stream loop writes exactly as much.
    for (std::int64_t written = 0; written < kTotal; written += kRecord) {
        pool.Append(record.data(), kRecord);
    }
    pool.Close();
    return Seconds(start);
}

double AppendStream(const std::string& path, const std::vector<char>& record) {
    const auto start = Clock::now();
    // Truncates any previous file. The close below flushes the stream buffer inside the timed
    // span.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::int64_t written = 0; written < kTotal; written += kRecord) {
        out.write(record.data(), kRecord);
    }
    out.close();
    return Seconds(start);
}

// Inherits every constructor and only supplies the string returned by GetIdentifier.
class TBenchPool : public vk::TFileVarPool {
public:
    using TFileVarPool::TFileVarPool;
    std::string GetIdentifier() const override { return "VK-Bench"; }
};

// One million items: blocks of an integer, a text, a date, a logical and a byte.
void VarPool(const std::string& path) {
    // 200,000 groups of five items give the one million in the printed line.
    constexpr int kGroups = 200000;
    auto start = Clock::now();
    {
        // Scoped so the writer is destroyed before the reader opens the same file.
        TBenchPool pool(path);
        pool.OpenForWriting(1);
        for (int i = 0; i < kGroups; ++i) {
            pool.WriteInteger(i);
            pool.WriteString("Musterstraße 12");
            pool.WriteDateTime(45000.25 + i);
            pool.WriteBoolean(i % 2 == 0);
            pool.WriteByte(static_cast<std::uint8_t>(i));
        }
        pool.Close();
    }
    const double writing = Seconds(start);
    start = Clock::now();
    // Summing every value read keeps the reads from being discarded and yields a figure to compare
    // between runs; the booleans alone add 100,000.
    std::int64_t check = 0;
    {
        TBenchPool pool(path);
        pool.Open(vk::vpmRead);
        // Reads must follow the write order exactly: integer, string, date, boolean and byte in
        // each group.
        for (int i = 0; i < kGroups; ++i) {
            check += pool.ReadInteger();
            check += static_cast<std::int64_t>(pool.ReadString().size());
            check += static_cast<std::int64_t>(pool.ReadDateTime());
            check += pool.ReadBoolean();
            check += pool.ReadByte();
        }
        pool.Close();
    }
    const double reading = Seconds(start);
    std::cout << "var pool, 1000000 items: write " << writing << " s, read " << reading << " s (file "
              << std::filesystem::file_size(path) << " bytes, check " << check << ")\n";
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric argument gives 0 from atoi and is raised to 1; without an argument, three
    // rounds run.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::string folder = (std::filesystem::temp_directory_path() / "vk-bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which works because the std::string buffer is
    // writable and null-terminated.
    if (::mkdtemp(folder.data()) == nullptr) {
        std::cerr << "cannot create a temporary folder\n";
        return 1;
    }
    const std::string poolFile = folder + "/pool.dat";
    const std::string streamFile = folder + "/stream.dat";
    const std::vector<char> record = Record();
    int status = 0;
    try {
        // 1e9 seconds is far above any round, so the first round always sets both minimums.
        double bestPool = 1e9, bestStream = 1e9;
        for (int round = 0; round < rounds; ++round) {
            // Alternating order, so that neither side always meets a warmer page cache.
            const bool poolFirst = round % 2 == 0;
            double pool = 0, stream = 0;
            if (poolFirst) pool = AppendPool(poolFile, record);
            stream = AppendStream(streamFile, record);
            if (!poolFirst) pool = AppendPool(poolFile, record);
            // Removing both files lets every round start from new, empty files.
            std::filesystem::remove(poolFile);
            std::filesystem::remove(streamFile);
            std::cout << "round " << round + 1 << ": data pool " << pool << " s, ofstream " << stream << " s, ratio "
                      << pool / stream << "\n";
            bestPool = std::min(bestPool, pool);
            bestStream = std::min(bestStream, stream);
        }
        std::cout << "append 500 MB in records of " << kRecord << " bytes, best of " << rounds << ": data pool "
                  << bestPool << " s, ofstream " << bestStream << " s, ratio " << bestPool / bestStream << "\n";
        // Any exception from the append rounds skips this run and reaches the handler below.
        VarPool(folder + "/items.vkb");
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        status = 1;
    }
    // The error_code overload keeps a failed cleanup from throwing, so status stays as it was set.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
