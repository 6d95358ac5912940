/*
 * Provides the program's product description as one shared object and builds the session that
 * starts each program. The session receives a factory lambda that creates a new Velorand converter
 * on each call.
 */
#include "velorand/vl_product.h"

#include "converter/frame.h"
#include "velorand/vl_converter.h"

namespace vk {

// A function-local static is built on the first call only, and every caller gets a reference to
// the same object.
const TProductInfo& VelorandProduct() {
    static const TProductInfo product{
        "Tarvenia AG",
        "Velorand-Konverter",
        "1.1.0",
        "v1.1.0",
        "VLK",
        100000,
        "Die Postbestimmungen werden immer wieder angepasst bzw. ergänzt. Dies kann dazu führen, dass "
        "die Postbestimmungen in der Hilfe nicht immer auf dem aktuellsten Stand sind. Allein "
        "verbindlich sind die gedruckten Allgemeinen Geschäftsbedingungen der Tarvenia AG in der "
        "jeweils aktuellen Fassung.",
    };
    return product;
}

std::unique_ptr<TfcSession> CreateVelorandSession(IUserInteraction& ui, const TStartOptions& options,
                                                  IConverterDialogs* dialogs) {
    // The lambda takes ownership of the pointer CreateFrame returns, so the session owns each
    // converter it asks for.
    return std::make_unique<TfcSession>(
        VelorandProduct(), [] { return std::unique_ptr<TfcCustomConverter>(CreateFrame<TVLConverter>()); }, ui, options,
        dialogs);
}

}  // namespace vk
