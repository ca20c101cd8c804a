// A settings file is outside input: whatever it holds is refused with a reason
// or read into values that write back to the same file.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = lumet::settings::FromJson(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (const auto* settings = std::get_if<lumet::settings::ControllerSettings>(&read)) {
        const auto again = lumet::settings::FromJson(lumet::settings::ToJson(*settings));
        const auto* same = std::get_if<lumet::settings::ControllerSettings>(&again);
        if (same == nullptr || same->values != settings->values ||
            same->deviceId != settings->deviceId) {
            std::abort();
        }
    }
    return 0;
}
