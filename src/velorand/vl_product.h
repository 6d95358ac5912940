#pragma once
// The Velorand-Konverter as a product: its names, version and help notice, and the session that
// both programs start with.
#include <memory>

#include "converter/session.h"

namespace vk {

const TProductInfo& VelorandProduct();

// The session of the Velorand-Konverter: settings under its key, a TVLConverter asking through
// `dialogs` (none without windows).
std::unique_ptr<TfcSession> CreateVelorandSession(IUserInteraction& ui, const TStartOptions& options,
                                                  IConverterDialogs* dialogs = nullptr);

}  // namespace vk
