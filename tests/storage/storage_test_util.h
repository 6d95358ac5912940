#pragma once
// Small helpers of the storage tests: a private temporary folder, whole-file access, a builder
// for expected little-endian bytes and a check of an error's class and exact message.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/test_folder.h"

namespace vk::test {

// A private temporary folder, removed afterwards.
class TempDir : public testsupport::TestFolder {
public:
    TempDir() : TestFolder("vk-storage") {}
    std::string File(const std::string& name) const { return (Path() / name).string(); }
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Expected file content, built field by field.
struct Bytes {
    std::string s;
    Bytes& Text(const std::string& t) {
        s += t;
        return *this;
    }
    Bytes& U8(std::uint8_t v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& F64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(bits >> (8 * i)));
        return *this;
    }
};

// Runs f and expects an exception of class E with exactly the given message.
template <class E, class F>
void ExpectError(F&& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.what(), message);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "other exception: " << e.what() << ", expected: " << message;
    }
}

}  // namespace vk::test
