/*
 * Connects the converter's configuration to a var pool file. Loading reads the file directly.
 * Saving writes a temporary file through TAtomicFile and commits it only after SaveConfiguration
 * and Close have finished. Every failure is rethrown as an Exception that names the configuration
 * path, never the temporary one.
 */
#include "converter/config_file.h"

#include <memory>

#include "common/atomic_file.h"
#include "common/error_texts.h"
#include "common/format.h"
#include "common/text_utils.h"
#include "converter/custom_converter.h"
#include "storage/storage_texts.h"

namespace vk {

TVLCConfigFile::TVLCConfigFile(std::string fileName, std::string displayName)
    : TFileVarPool(std::move(fileName)), displayName_(std::move(displayName)) {}

std::string TVLCConfigFile::GetName() const {
    // A display name is shown in quotes, so a display name a.cfg gives "a.cfg"; without one the
    // pool's own name is used.
    return displayName_.empty() ? TFileVarPool::GetName() : "\"" + displayName_ + "\"";
}

void LoadConfigFile(TfcCustomConverter& converter, const std::string& path) {
    TVLCConfigFile file(path);
    file.Open(vpmRead);
    converter.LoadConfiguration(file);
    file.Close();
    // ConfigFile changes only after a complete load, so an exception keeps the previous path.
    converter.ConfigFile = path;
}

void SaveConfigFile(TfcCustomConverter& converter, const std::string& path) {
    std::unique_ptr<TAtomicFile> replacement;
    try {
        replacement = std::make_unique<TAtomicFile>(path);
    } catch (const EAtomicFileError& e) {
        // A failure to create the replacement is reported as an open failure, with the system
        // error.
        throw Exception(Format(storage_texts::kOpenFailed, path, e.SystemError));
    }
    try {
        TVLCConfigFile file(replacement->TempName(), path);
        file.Open(vpmWrite);
        converter.SaveConfiguration(file);
        file.Close();
        // Commit comes after Close, so an error while closing still stops the save before the old
        // file is replaced; ConfigFile changes only after that.
        replacement->Commit();
        converter.ConfigFile = path;
    } catch (const EAtomicFileError& e) {
        // An atomic file error anywhere in this block is reported as a write failure on path.
        throw Exception(Format(storage_texts::kWriteFailed, path, e.SystemError));
    } catch (const std::exception& e) {
        // Messages of the data pool name the file written; the user knows the configuration file.
        throw Exception(FastReplace(UserErrorText(e), replacement->TempName(), path));
    }
}

}  // namespace vk
