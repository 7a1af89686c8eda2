#include <cstdio>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

int main() {
    fm::HeadlessBackend backend;
    fm::PreferencesStore prefs;
    fm::Engine engine(backend, prefs);
    engine.RegisterScene("Empty", [] {});
    if (!engine.StartIn("Empty")) return 1;
    engine.Run(10);
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(fm::Time::frameCount()));
    return 0;
}
