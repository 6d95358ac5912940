/*
 * Provides the redirect address, the state check values are written with, and the program's
 * settings store for the news check.
 */
#include "news/news_settings.h"

#ifndef VK_REDIRECT_XML
#define VK_REDIRECT_XML ""
#endif

namespace vk::news_settings {

std::string DefaultRedirectXML() { return VK_REDIRECT_XML; }

std::string RedirectXML(TCustomSettings& settings) {
    return settings.ReadString(kSection, kRedirectXML, DefaultRedirectXML());
}

std::uint8_t PersistState(TCustomSettings& settings) {
    // Any store that is not a TPersistentSettings gets psTemporary unchanged.
    if (auto* persistent = dynamic_cast<TPersistentSettings*>(&settings)) return persistent->MapState(psTemporary);
    return psTemporary;
}

TCustomSettings& Store() {
    if (!Settings()) throw ESettingsError("No settings store");
    return *Settings();
}

}  // namespace vk::news_settings
