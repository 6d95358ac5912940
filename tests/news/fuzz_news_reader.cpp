// Any byte string as a news description: read or refused with an exception, never a crash; the
// filters and the sort work on whatever was read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "news/description_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vk::TNewsList list("Velorand-Konverter");
    vk::TUpdateNewsReader reader;
    try {
        reader.ReadNews(text, list, 45000);
    } catch (const vk::Exception&) {
    }
    list.SetShowSince(44000);
    (void)list.LatestVisibleDate();
    list.SortByDate();
    for (int i = 0; i < list.Count(); ++i) (void)list.Items(i)->Caption.size();
    return 0;
}
