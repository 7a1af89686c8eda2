#include "app/capture_folder.h"

#include <cstdlib>
#include <fstream>

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs: a path that is absolute or starts at $HOME.
std::string FromUserDirs(const std::filesystem::path& file, const std::string& home) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(key)) continue;
        std::string v = line.substr(key.size());
        if (v.size() < 2 || v.front() != '"' || v.back() != '"') return {};
        v = v.substr(1, v.size() - 2);
        if (v.starts_with("$HOME")) {
            if (home.empty()) return {};
            v = home + v.substr(5);
        }
        return v.starts_with('/') ? v : std::string();
    }
    return {};
}

}  // namespace

UserFolders UserFolders::FromEnvironment() {
    return {.pictures = Env("XDG_PICTURES_DIR"), .config = Env("XDG_CONFIG_HOME"), .home = Env("HOME")};
}

std::filesystem::path CaptureFolder(const UserFolders& user) {
    std::filesystem::path pictures = user.pictures;
    if (pictures.empty() || pictures.is_relative()) {
        const std::filesystem::path config = !user.config.empty() ? std::filesystem::path(user.config)
                                             : !user.home.empty()
                                                 ? std::filesystem::path(user.home) / ".config"
                                                 : std::filesystem::path();
        pictures = config.empty() ? "" : FromUserDirs(config / "user-dirs.dirs", user.home);
    }
    if (pictures.empty() && !user.home.empty()) pictures = std::filesystem::path(user.home) / "Pictures";
    if (pictures.empty()) return ".";
    return pictures / "forward-march";
}
