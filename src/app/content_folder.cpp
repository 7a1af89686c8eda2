#include "app/content_folder.h"

#include <SDL.h>

#include <system_error>

std::filesystem::path InstalledContentFolder() {
    char* base = SDL_GetBasePath();  // the binary's own folder, links resolved, with a separator at the end
    if (!base) return {};
    const std::filesystem::path bin = std::filesystem::path(base).parent_path();
    SDL_free(base);
    const std::filesystem::path share = bin.parent_path() / "share" / "forward-march";
    std::error_code ec;
    return std::filesystem::is_directory(share / "art", ec) ? share : std::filesystem::path();
}
