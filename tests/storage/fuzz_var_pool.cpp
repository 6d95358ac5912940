// Reads untrusted bytes as a var pool file: a fixed layout of nested blocks and typed items,
// and sequences of typed reads chosen by the input. Every failure must be an EVarPoolError
// (or another vk::Exception), never a crash or an absurd allocation.
//
// Input: byte 0 selects the reader (even: fixed layout, odd: read sequence). For a read
// sequence, byte 1 gives the number n of operation bytes that follow; the rest is the file.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "storage/field_defs.h"
#include "storage/var_pool.h"

namespace {

class TFuzzPool : public vk::TFileVarPool {
public:
    using TFileVarPool::TFileVarPool;
    std::string GetIdentifier() const override { return "VK-Fuzz"; }
};

const std::string& TempFile() {
    static const std::string path = [] {
        const char* folder = getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/vk-fuzz-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) abort();
        close(fd);
        atexit([] { unlink(TempFile().c_str()); });
        return pattern;
    }();
    return path;
}

void WriteFile(const std::uint8_t* data, std::size_t size) {
    // A new file each time: truncating one that holds data makes some file systems flush it.
    unlink(TempFile().c_str());
    FILE* f = fopen(TempFile().c_str(), "wb");
    if (f == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

void ReadFixedLayout(TFuzzPool& pool) {
    pool.Open(vk::vpmRead);
    pool.BeginBlock(0, 10);
    pool.ReadInteger();
    pool.ReadString();
    pool.BeginBlock(0, 5);
    pool.ReadBoolean();
    pool.ReadByte();
    pool.ReadDateTime();
    unsigned char data[8];
    pool.ReadData(data, sizeof data);
    pool.EndBlock();
    vk::TFieldDefs defs;
    defs.LoadFromPool(pool);
    pool.EndBlock();
}

void RunOperation(TFuzzPool& pool, std::uint8_t op) {
    switch (op % 10) {
    case 0:
        pool.BeginBlock((op >> 4) - 2, op >> 4);
        break;
    case 1:
        pool.EndBlock();
        break;
    case 2:
        pool.ReadBoolean();
        break;
    case 3:
        pool.ReadByte();
        break;
    case 4:
        pool.ReadInteger();
        break;
    case 5:
        pool.ReadString();
        break;
    case 6:
        pool.ReadDateTime();
        break;
    case 7: {
        unsigned char data[16];
        pool.ReadData(data, op >> 4);
        break;
    }
    case 8: {
        vk::TFieldDefs defs;
        defs.LoadFromPool(pool);
        break;
    }
    default:
        (void)pool.BlockVersion();
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool sequence = data[0] & 1;
    std::size_t skip = 1;
    const std::uint8_t* ops = nullptr;
    std::size_t opCount = 0;
    if (sequence) {
        if (size < 2) return 0;
        opCount = std::min<std::size_t>(data[1], size - 2);
        ops = data + 2;
        skip = 2 + opCount;
    }
    WriteFile(data + skip, size - skip);
    TFuzzPool pool(TempFile());
    if (!sequence) {
        try {
            ReadFixedLayout(pool);
        } catch (const vk::Exception&) {
        }
        return 0;
    }
    try {
        pool.Open(vk::vpmRead);
    } catch (const vk::Exception&) {
        return 0;
    }
    // Each read may fail; the pool stays open and the next read goes on from where it stands.
    for (std::size_t i = 0; i < opCount; ++i) {
        try {
            RunOperation(pool, ops[i]);
        } catch (const vk::Exception&) {
        }
    }
    return 0;
}
