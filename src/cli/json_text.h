#pragma once
// JSON text for velorand-cli's machine-readable output.
#include <string>
#include <string_view>

namespace vk::cli {

// Appends `text` (UTF-8) as a JSON string with its quotes: quote, backslash and control
// characters escaped; a byte that is not well-formed UTF-8 becomes U+FFFD, so the output is
// always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace vk::cli
