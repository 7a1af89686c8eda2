/*
 * Passes the game's requests to the running engine's back end; with no engine, the language is
 * "en" and addresses are ignored.
 */
#include "platform/system.h"

#include <algorithm>
#include <cctype>

#include "platform/engine.h"

namespace fm {

std::string System::Language() {
    std::string code = Engine::Exists() ? Engine::Current().backend().Language() : std::string{};
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    // Leaves the language part of a locale name: "pt_BR.UTF-8", lower-cased above, becomes "pt".
    const size_t cut = code.find_first_of("_-.@");
    if (cut != std::string::npos) code.resize(cut);
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

void System::OpenUrl(const std::string& url) {
    if (Engine::Exists()) Engine::Current().backend().OpenUrl(url);
}

}  // namespace fm
