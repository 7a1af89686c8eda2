// What the game asks of the device: its language, opening a web address.
#pragma once

#include <string>
#include <vector>

namespace fm {

class System {
  public:
    // The device's language as an ISO 639 code in lower case ("ru", "en", "uk"); "en" when unknown.
    static std::string Language();
    static void OpenUrl(const std::string& url);
    // Web addresses opened so far (headless records them instead of opening).
    static const std::vector<std::string>& OpenedUrls();
};

}  // namespace fm
