// fm_soundgen OUTPUT_DIR: synthesises every clip of the sound manager's list into OUTPUT_DIR as WAV files.
// Run at build time; the same program always writes the same bytes.
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "soundgen/clips.h"
#include "soundgen/wav.h"

namespace {

// Renders and writes clip `index`; returns what went wrong, or an empty string.
std::string MakeClip(const std::filesystem::path& dir, size_t index) {
    const fm::soundgen::ClipRecipe& recipe = fm::soundgen::Clips()[index];
    try {
        return fm::soundgen::WriteWav(dir / recipe.fileName, fm::soundgen::RenderClip(recipe));
    } catch (const std::exception& e) {
        return std::string(recipe.fileName) + ": " + e.what();
    }
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::cerr << "usage: fm_soundgen OUTPUT_DIR\n";
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        std::cerr << "fm_soundgen: cannot create output folder " << dir << (ec ? ": " + ec.message() : "")
                  << "\n";
        return 1;
    }

    // Every clip has its own random seed, so rendering them side by side changes no byte. The two music
    // loops come first in the list and take longest, so they start first.
    const size_t count = fm::soundgen::Clips().size();
    std::vector<std::string> errors(count);
    std::atomic<size_t> next{0};
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) errors[i] = MakeClip(dir, i);
        });
    }
    for (std::thread& t : pool) t.join();

    int status = 0;
    for (const std::string& error : errors) {
        if (!error.empty()) {
            std::cerr << "fm_soundgen: " << error << "\n";
            status = 1;
        }
    }
    return status;
}
