#pragma once
// The German text of a system error number (errno), for messages that name the system's reason.
#include <string>

namespace vk {

// "Zugriff verweigert" for EACCES and so on; numbers without a text of their own give
// "Systemfehler N".
std::string GermanSystemErrorText(int error);

}  // namespace vk
