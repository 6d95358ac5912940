#pragma once
// Qt's own texts (file dialogs, context menus of text fields, standard buttons) in German, from
// the translations Qt installs (Debian: qt6-translations-l10n).

namespace vk::app {

// Installs Qt's German translation for the whole program once; false when it is not installed.
bool InstallGermanQtTexts();

}  // namespace vk::app
