/*
 * Feeds queued events to the engine, records opened addresses instead of showing them, and takes
 * the language from its own setting first, then the environment.
 */
#include "platform/headless/headless_backend.h"

#include <cstdlib>

#include "platform/engine.h"

namespace fm {

HeadlessBackend::HeadlessBackend(Vec2 screen, std::string language)
    : screen_(screen), language_(std::move(language)) {}

void HeadlessBackend::Poll(InputEvents& events) {
    events.pointer.insert(events.pointer.end(), queue_.pointer.begin(), queue_.pointer.end());
    events.keys.insert(events.keys.end(), queue_.keys.begin(), queue_.keys.end());
    events.focus.insert(events.focus.end(), queue_.focus.begin(), queue_.focus.end());
    // Emptied after the copy, or the next Poll would deliver the same events again.
    queue_.Clear();
}

void HeadlessBackend::OpenUrl(const std::string& url) {
    if (opened_.size() == kKeptUrls) opened_.erase(opened_.begin());
    opened_.push_back(url);
    ++openedCount_;
}

std::string HeadlessBackend::Language() const {
    if (!language_.empty()) return language_;
    // The first variable set and not empty wins, and its value is returned unaltered.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "en";
}

}  // namespace fm
