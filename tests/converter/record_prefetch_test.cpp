#include "converter/record_prefetch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_folder.h"

namespace vk {
namespace {

using testsupport::TestFolder;

// Two files of numbered four-byte records ("0000", "0001", ...).
struct PrefetchFiles {
    TestFolder folder{"vk_prefetch"};
    std::vector<std::string> paths;
    explicit PrefetchFiles(int records) {
        for (const char* name : {"a.txt", "b.txt"}) {
            std::string content;
            for (int i = 0; i < records; ++i)
                content += std::string(4 - std::to_string(i).size(), '0') + std::to_string(i);
            paths.push_back(folder.Write(name, content));
        }
    }
};

// Batched reads through io_uring (where the kernel allows it) and record by record must deliver
// the same: every test of the plan runs both ways.
class RecordPrefetchBothWays : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { prefetch.AllowIoUring = GetParam(); }
    TRecordPrefetch prefetch;
};

INSTANTIATE_TEST_SUITE_P(ReadKinds, RecordPrefetchBothWays, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "IoUring" : "Pread"; });

TEST_P(RecordPrefetchBothWays, DeliversThePlanInOrderAcrossTheRing) {
    PrefetchFiles files(2000);
    std::vector<TRecordPrefetch::Request> plan;
    for (int i = 0; i < 1500; ++i) plan.push_back({i % 2, 4 * static_cast<std::int64_t>((i * 7) % 2000), 4});
    prefetch.Start(files.paths, plan);
    std::string bytes;
    for (int i = 0; i < 1500; ++i) {
        const int record = (i * 7) % 2000;
        ASSERT_TRUE(prefetch.Take(files.paths[static_cast<std::size_t>(i % 2)], 4 * record, 4, bytes)) << i;
        EXPECT_EQ(std::stoi(bytes), record) << i;
    }
    if (!GetParam()) {
        EXPECT_FALSE(prefetch.UsedIoUring());
    }
    EXPECT_FALSE(prefetch.Take(files.paths[0], 0, 4, bytes));  // past the plan
    EXPECT_FALSE(prefetch.Active());
}

// A file cut before the plan runs: records it still holds in full arrive, the others (also the
// one cut in two, and reads of a negative offset or of nothing) are left to the reader, which
// then finds them short as a single-threaded reader would. A file cut while the plan runs never
// gives a wrong record.
TEST_P(RecordPrefetchBothWays, FileCutBeforeOrWhileThePlanRuns) {
    PrefetchFiles files(1000);
    std::filesystem::resize_file(files.paths[0], 4 * 300 + 2);
    std::vector<TRecordPrefetch::Request> plan;
    for (int i = 0; i < 1000; ++i) plan.push_back({0, 4 * static_cast<std::int64_t>((i * 13) % 1000), 4});
    plan.push_back({0, -4, 4});
    plan.push_back({1, 8, 0});
    prefetch.Start(files.paths, plan);
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        const int record = (i * 13) % 1000;
        bytes.clear();
        EXPECT_EQ(prefetch.Take(files.paths[0], 4 * record, 4, bytes), record < 300) << i;
        if (record < 300) {
            EXPECT_EQ(std::stoi(bytes), record) << i;
        }
    }
    EXPECT_FALSE(prefetch.Take(files.paths[0], -4, 4, bytes));
    EXPECT_TRUE(prefetch.Take(files.paths[1], 8, 0, bytes));  // nothing asked, all of it there

    plan.resize(1000);
    prefetch.Start(files.paths, plan);
    std::filesystem::resize_file(files.paths[0], 4 * 100);
    for (int i = 0; i < 1000; ++i) {
        const int record = (i * 13) % 1000;
        bytes.clear();
        const bool delivered = prefetch.Take(files.paths[0], 4 * record, 4, bytes);
        ASSERT_FALSE(delivered && record >= 300) << i;
        if (delivered) {
            EXPECT_EQ(std::stoi(bytes), record) << i;
        }
    }
}

// The number a record holds, or the decoder's complaint about it.
struct NumberRecord final : TPrefetchedRecord {
    int Number = -1;
    std::string Error;
};

class NumberDecoder final : public IRecordDecoder {
public:
    std::unique_ptr<TPrefetchedRecord> NewRecord() const override { return std::make_unique<NumberRecord>(); }
    void Decode(int file, std::string_view bytes, TPrefetchedRecord& record) const override {
        auto& number = static_cast<NumberRecord&>(record);
        number.Error = bytes == "0013" ? "dreizehn" : "";
        number.Number = file * 10000 + std::stoi(std::string(bytes));
    }
};

// With a decoder the records arrive decoded, each by its file, also where the ring turns over
// and old records are reused; a failure travels with its record; a record the file no longer
// holds in full is not delivered.
TEST_P(RecordPrefetchBothWays, DecodesEveryRecordItDelivers) {
    PrefetchFiles files(2000);
    std::filesystem::resize_file(files.paths[1], 4 * 1900 + 2);
    std::vector<TRecordPrefetch::Request> plan;
    for (int i = 0; i < 1500; ++i) plan.push_back({i % 2, 4 * static_cast<std::int64_t>((i * 7) % 2000), 4});
    prefetch.Start(files.paths, plan, std::make_shared<NumberDecoder>());
    ASSERT_TRUE(prefetch.Decodes());
    std::unique_ptr<TPrefetchedRecord> record;
    for (int i = 0; i < 1500; ++i) {
        const int file = i % 2;
        const int number = (i * 7) % 2000;
        const bool whole = file == 0 || number < 1900;
        ASSERT_EQ(prefetch.Take(files.paths[static_cast<std::size_t>(file)], 4 * number, 4, record), whole) << i;
        if (!whole) continue;
        const auto& decoded = static_cast<const NumberRecord&>(*record);
        EXPECT_EQ(decoded.Number, file * 10000 + number) << i;
        EXPECT_EQ(decoded.Error, number == 13 ? "dreizehn" : "") << i;
    }
}

// Another read than the planned one ends the plan; the reader then reads for itself.
TEST(RecordPrefetch, AnyOtherReadEndsThePlan) {
    PrefetchFiles files(100);
    TRecordPrefetch prefetch;
    prefetch.Start(files.paths, {{0, 0, 4}, {0, 8, 4}});
    std::string bytes = "vorher";
    EXPECT_FALSE(prefetch.Take(files.paths[1], 0, 4, bytes));  // other file
    EXPECT_EQ(bytes, "vorher");
    EXPECT_FALSE(prefetch.Active());
    EXPECT_FALSE(prefetch.Take(files.paths[0], 0, 4, bytes));
}

// A record the file no longer holds in full is not delivered; requests naming no file start no
// plan; a plan whose ring is full stops without waiting for a reader.
TEST(RecordPrefetch, ShortReadsBadPlansAndStopping) {
    PrefetchFiles files(10);
    TRecordPrefetch prefetch;
    std::string bytes;
    prefetch.Start(files.paths, {{0, 36, 4}, {0, 38, 4}, {0, 4, 4}});
    EXPECT_TRUE(prefetch.Take(files.paths[0], 36, 4, bytes));
    EXPECT_EQ(bytes, "0009");
    EXPECT_FALSE(prefetch.Take(files.paths[0], 38, 4, bytes));  // two bytes only
    EXPECT_TRUE(prefetch.Take(files.paths[0], 4, 4, bytes));
    EXPECT_EQ(bytes, "0001");

    prefetch.Start(files.paths, {{0, 0, 4}, {2, 0, 4}});
    EXPECT_FALSE(prefetch.Active());

    std::vector<TRecordPrefetch::Request> many(5000, TRecordPrefetch::Request{1, 0, 4});
    prefetch.Start(files.paths, many);
    EXPECT_TRUE(prefetch.Active());
    prefetch.Stop();
    EXPECT_FALSE(prefetch.Active());
}

}  // namespace
}  // namespace vk
