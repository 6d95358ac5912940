#pragma once
// Texts from a server as they may be shown: without control characters and without the
// characters that reorder text (bidirectional overrides, isolates and marks), which could make
// "U+202E gnp.exe" appear as "exe.png" in a window or a terminal.
#include <string>
#include <string_view>

namespace vk {

// A multi-line text: line breaks (CR, LF) and tabs stay, every other such character goes.
std::string ServerText(std::string_view text);
// A one-line text (a caption): line breaks and tabs become blanks, the rest as ServerText.
std::string ServerLine(std::string_view text);
// True when the text holds a character ServerText would remove (a link holding one is refused).
bool HasHiddenCharacters(std::string_view text);

// The text with a zero-width space after every `run` characters that follow each other without
// a blank, so that a window can wrap a very long word or address.
std::string Breakable(std::string_view text, int run = 30);

}  // namespace vk
