// What the game asks of the device: its language, opening a web address.
#pragma once

#include <string>

namespace fm {

class System {
  public:
    // The device's language as an ISO 639 code in lower case ("ru", "en", "uk"); "en" when unknown.
    static std::string Language();
    // Through the back end (headless keeps the last few for tests instead of opening them).
    static void OpenUrl(const std::string& url);
};

}  // namespace fm
