#include "core/comfort.h"

#include <memory>

#include "core/state_dump.h"
#include "platform/prefs.h"

namespace {

constexpr const char* kShake = "screenShake";
constexpr const char* kFlashes = "flashes";
constexpr const char* kBigNumbers = "bigNumbers";
constexpr const char* kLeftHanded = "leftHanded";
constexpr float kBigNumberScale = 1.5f;

struct State {
    std::unique_ptr<fm::PreferencesStore> memory = std::make_unique<fm::PreferencesStore>();
    fm::PreferencesStore* store = memory.get();
    ComfortSettings now;
};

State& Current() {
    static State state;
    return state;
}

// A stored flag: anything but 0 and 1 (a hand-edited file) reads as the default.
bool Flag(const fm::PreferencesStore& store, const char* key, bool fallback) {
    const int v = store.GetInt(key, fallback ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : fallback;
}

ComfortSettings Read(const fm::PreferencesStore& store) {
    const ComfortSettings d;
    return {.screenShake = Flag(store, kShake, d.screenShake),
            .flashes = Flag(store, kFlashes, d.flashes),
            .bigNumbers = Flag(store, kBigNumbers, d.bigNumbers),
            .leftHanded = Flag(store, kLeftHanded, d.leftHanded)};
}

const StateContributor kDump("Comfort", [](nlohmann::json& out) {
    const ComfortSettings& c = Comfort::Get();
    out["comfort"] = {{kShake, c.screenShake},
                      {kFlashes, c.flashes},
                      {kBigNumbers, c.bigNumbers},
                      {kLeftHanded, c.leftHanded}};
});

}  // namespace

namespace Comfort {

const ComfortSettings& Get() {
    return Current().now;
}

void Set(const ComfortSettings& settings) {
    State& s = Current();
    s.now = settings;
    s.store->SetInt(kShake, settings.screenShake ? 1 : 0);
    s.store->SetInt(kFlashes, settings.flashes ? 1 : 0);
    s.store->SetInt(kBigNumbers, settings.bigNumbers ? 1 : 0);
    s.store->SetInt(kLeftHanded, settings.leftHanded ? 1 : 0);
    s.store->Save();  // reports a failure itself; the settings hold for the run all the same
}

void Use(fm::PreferencesStore& store) {
    State& s = Current();
    s.store = &store;
    s.now = Read(store);
}

void UseMemory() {
    State& s = Current();
    s.memory = std::make_unique<fm::PreferencesStore>();
    s.store = s.memory.get();
    s.now = {};
}

fm::PreferencesStore& Store() {
    return *Current().store;
}

std::filesystem::path FileBeside(const std::filesystem::path& saveFile) {
    if (saveFile.empty()) return {};
    std::filesystem::path file = saveFile;
    file.replace_extension();
    file += ".comfort.json";
    return file;
}

float NumberScale() {
    return Get().bigNumbers ? kBigNumberScale : 1.0f;
}

bool Seen(const std::string& hint) {
    return Store().GetInt("hint." + hint, 0) == 1;
}

void MarkSeen(const std::string& hint) {
    if (Seen(hint)) return;
    Store().SetInt("hint." + hint, 1);
    Store().Save();
}

}  // namespace Comfort
