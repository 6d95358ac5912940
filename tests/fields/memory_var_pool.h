#pragma once
// A var pool on a byte string, so that tests can look at the exact bytes written.
#include <algorithm>
#include <cstring>
#include <string>

#include "storage/var_pool.h"

namespace vk::test {

class MemoryVarPool : public TVarPool {
public:
    std::string bytes;
    std::size_t position = 0;
    std::size_t headerSize = 0;

    std::string GetName() const override { return "\"memory\""; }
    std::string GetIdentifier() const override { return "TEST"; }
    void WriteBuffer(const void* buffer, std::int32_t count) override {
        bytes.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    }
    void ReadBuffer(void* buffer, std::int32_t count) override {
        // Beyond the end reads zeros, like the file pool.
        auto* out = static_cast<char*>(buffer);
        std::memset(out, 0, static_cast<std::size_t>(count));
        const std::size_t n = std::min<std::size_t>(count, bytes.size() - std::min(position, bytes.size()));
        if (n) std::memcpy(out, bytes.data() + position, n);
        position += static_cast<std::size_t>(count);
    }
    void Close() override {}

    // Writing from an empty stream; items start after the header.
    void StartWriting() {
        bytes.clear();
        Open(vpmWrite);
        headerSize = bytes.size();
    }
    // Reading the stream written before, from its start.
    void StartReading() {
        position = 0;
        Open(vpmRead);
    }
    std::string Items() const { return bytes.substr(headerSize); }

protected:
    std::int64_t BytesLeft() const override {
        return position >= bytes.size() ? 0 : static_cast<std::int64_t>(bytes.size() - position);
    }
};

}  // namespace vk::test
