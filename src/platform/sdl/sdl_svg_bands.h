// A picture rasterised a band of rows at a time, with SDL2_image's own SVG reader and at the size it
// gives (the web build only: there the pictures are made on the frame loop, and a whole backdrop would
// take longer than a frame may).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fm::sdl {

class SvgBands {
  public:
    SvgBands();
    ~SvgBands();
    SvgBands(const SvgBands&) = delete;
    SvgBands& operator=(const SvgBands&) = delete;

    // Reads the picture for w x h pixels (its aspect kept inside that); false with `error` set when it
    // cannot be read.
    bool Begin(const std::string& svg, int w, int h, std::string& error);
    // Rasterises bands until `seconds` have gone by (at least one band); true once every row is done.
    bool Step(double seconds);
    // The picture as ARGB8888, w x h, once done: what RasteriseSvg gives.
    void TakePixels(std::vector<uint32_t>& pixels);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace fm::sdl
