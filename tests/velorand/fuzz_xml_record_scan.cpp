// Whatever record text the plain-shape scanner accepts, it must read exactly as the element tree
// reads it: same child names, same kept texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/codepage.h"
#include "common/xml_document.h"
#include "velorand/vl_xml_record.h"

// Inputs the plain-shape scanner rejects end the run at once, so only texts it accepts are
// compared with the element tree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<vk::TVLXmlChild> children;
    std::size_t count = 0;
    if (!vk::ScanSimpleXmlRecord(text, children, count)) return 0;
    std::string utf8;
    // The bytes are read as Windows-1252 and turned into UTF-8, so the tree, told by the
    // declaration that the text is UTF-8, sees the same characters the scanner saw.
    vk::AssignFromCodePage(utf8, text, vk::CodePage::Windows1252);
    vk::TXMLDocument xml;
    // The wrapper <w> gives the record a parent, so a correct parse holds exactly one top element
    // whose only child is the record.
    xml.LoadFromText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w>" + utf8 + "</w>");
    if (!xml.ErrorText.empty() || xml.Children.Count() != 1 || xml.Children.Items(0)->Children.Count() != 1)
        std::abort();
    const vk::TXMLElement& record = *xml.Children.Items(0)->Children.Items(0);
    if (static_cast<std::size_t>(record.Children.Count()) != count) std::abort();
    for (std::size_t i = 0; i < count; ++i) {
        const vk::TXMLElement& child = *record.Children.Items(static_cast<int>(i));
        if (child.ElementName != children[i].Name) std::abort();
        // The tree's text must equal the scanned text after TrimmedElementText.
        if (child.Text != vk::TrimmedElementText(children[i].Text)) std::abort();
    }
    return 0;
}
