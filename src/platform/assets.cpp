#include "platform/assets.h"

#include "platform/resources.h"

namespace fm {

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder = FM_ASSET_DIR;
    return folder;
}
}  // namespace

const std::filesystem::path& AssetsFolder() {
    return Folder();
}

void SetAssetsFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
    Resources::SetArtFolder(Folder() / "art");
    std::error_code ec;
    if (std::filesystem::is_directory(Folder() / "sounds", ec))
        Resources::SetSoundFolder(Folder() / "sounds");
}

}  // namespace fm
