// Sprites and sound clips by resource path, loaded once and shared.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fm {

// A picture: an SVG under assets/art/ at its resource path. Its size comes from the file's width and
// height, in reference pixels (UI) or at 100 pixels per world unit (world sprites).
struct Sprite {
    std::string path;            // resource path, e.g. "Player/Heads/Head_0"
    std::filesystem::path file;  // the SVG file
    float width = 0.0f;          // pixels
    float height = 0.0f;
    static constexpr float kPixelsPerUnit = 100.0f;
    float WorldWidth() const { return width / kPixelsPerUnit; }
    float WorldHeight() const { return height / kPixelsPerUnit; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

// A sound: a WAV file. Its length is read from the file's header.
struct AudioClip {
    std::string name;
    std::filesystem::path file;
    float length = 0.0f;  // seconds
};
using ClipRef = std::shared_ptr<const AudioClip>;

class Resources {
  public:
    // Folders searched: the hand-made art and the generated sounds.
    static void SetArtFolder(std::filesystem::path folder);
    static void SetSoundFolder(std::filesystem::path folder);
    static const std::filesystem::path& ArtFolder();
    static const std::filesystem::path& SoundFolder();

    // The sprite at a resource path, or null when no such file exists (the renderer then draws nothing).
    static SpriteRef LoadSprite(const std::string& path);
    // Every sprite path asked for so far that had no file, sorted (the art tests check them).
    static std::vector<std::string> MissingSprites();
    // The clip of that file name in the sound folder; null when missing.
    static ClipRef LoadClip(const std::string& fileName);
    static void Clear();
};

}  // namespace fm
