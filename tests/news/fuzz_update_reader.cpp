// Any byte string as an update description: read or refused with an exception, never a crash;
// the module check runs on whatever was read (with a version query that touches no file).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "news/description_reader.h"
#include "news/news_update_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vk::TModuleList modules;
    vk::TUpdateNewsReader reader;
    try {
        reader.ReadUpdates(text, modules);
    } catch (const vk::Exception&) {
        return 0;
    }
    modules.VersionQuery = [](const std::string& name, const std::string&, std::uint8_t kind) -> std::int64_t {
        return static_cast<std::int64_t>(name.size()) * 1000 - kind - 103;
    };
    modules.CheckModules();
    vk::TUpdateList list;
    modules.FillUpdateList(list);
    list.SortByDate();
    for (int i = 0; i < list.Count(); ++i) (void)vk::UpdateLink(*list.Items(i), "ID");
    return 0;
}
