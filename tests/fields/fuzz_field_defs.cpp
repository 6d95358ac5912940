// Field lists and column option texts come from configuration files: any bytes must end in a
// loaded list or a var pool error, and what was loaded must save and load back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/exception.h"
#include "fields/data_field_defs.h"
#include "fields/field_formatters.h"
#include "memory_var_pool.h"

namespace {

// The saved items, without the header (which carries the time of writing).
std::string Save(const vk::TDataFieldDefsEx& defs, vk::test::MemoryVarPool& pool) {
    pool.StartWriting();
    defs.SaveToPool(pool);
    return pool.Items();
}

template <class Formatter>
void OptionsRoundTrip(const std::string& text) {
    Formatter formatter;
    formatter.SetOptions(text);
    const std::string options = formatter.GetOptions();
    Formatter copy;
    copy.SetOptions(options);
    if (copy.GetOptions() != options) __builtin_trap();
    if constexpr (std::is_same_v<Formatter, vk::TDatetimeUtils>) {
        copy.FormatDate(40607.5);  // user-typed patterns must format without failing
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    OptionsRoundTrip<vk::TDatetimeUtils>(input);
    OptionsRoundTrip<vk::TKonstanteUtils>(input);

    vk::test::MemoryVarPool pool;
    pool.StartWriting();
    pool.bytes += input;
    pool.StartReading();
    vk::TDataFieldDefsEx defs;
    try {
        defs.LoadFromPool(pool);
    } catch (const vk::Exception&) {
        return 0;
    }
    vk::test::MemoryVarPool again;
    const std::string saved = Save(defs, again);
    again.StartReading();
    vk::TDataFieldDefsEx copy;
    copy.LoadFromPool(again);
    if (Save(copy, again) != saved) __builtin_trap();
    return 0;
}
