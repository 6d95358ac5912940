// Any byte string must load without crashing, hanging or allocating absurdly; the tree must stay
// consistent (every child points back at its parent).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/xml_document.h"

namespace {

void CheckTree(const vk::TXMLElement& element, int depth) {
    if (depth > vk::TXMLDocument::kMaxDepth + 1) __builtin_trap();
    for (int i = 0; i < element.Children.Count(); ++i) {
        const vk::TXMLElement* child = element.Children.Items(i);
        if (child->Parent != &element) __builtin_trap();
        (void)child->AttributeValue("Version");
        CheckTree(*child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vk::TXMLDocument doc;
    doc.SetNormalizeText(size > 0 && (data[0] & 1));
    doc.LoadFromText(text);
    CheckTree(doc, 0);
    (void)doc.Children.Find("VelRnd-Kunde");
    return 0;
}
