// Sound through a real device: SDL's disk driver writes what would be heard to a file, as it would be heard
// (in real time), so the test listens to it. Music streams from its file, loops, follows its volume (the
// sound manager's fades are its volume, step by step) and changes track; a second loop sounds beside it.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace fm::sdl {
namespace {

constexpr int kRate = 44100;
constexpr uintmax_t kFrameBytes = 4;         // what the device is given: 16-bit stereo
constexpr uintmax_t kBlock = 1024;           // frames in one of the mixer's buffers
constexpr uintmax_t kSegment = 17 * kBlock;  // frames heard after each step (0.39 s)
constexpr uintmax_t kSettle = 6 * kBlock;    // frames at a segment's start that may still be the step before

// Sets an environment variable for the test's time.
struct Variable {
    std::string name, saved;
    bool had = false;
    Variable(std::string n, const std::string& value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) saved = v, had = true;
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~Variable() {
        if (had)
            setenv(name.c_str(), saved.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

void Put(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit WAV at the device's rate: a square wave of `level` and `period` samples, 0.1 s long, far
// shorter than a segment, so a clip heard all through one has looped.
AudioClip Tone(const std::filesystem::path& file, int16_t level, int period) {
    const uint32_t samples = kRate / 10;
    std::ofstream f(file, std::ios::binary);
    f.write("RIFF", 4);
    Put(f, 36 + samples * 2, 4);
    f.write("WAVEfmt ", 8);
    Put(f, 16, 4);
    Put(f, 1, 2);  // PCM
    Put(f, 1, 2);  // mono
    Put(f, kRate, 4);
    Put(f, kRate * 2, 4);
    Put(f, 2, 2);
    Put(f, 16, 2);
    f.write("data", 4);
    Put(f, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i)
        Put(f, static_cast<uint16_t>(static_cast<int>(i % period) < period / 2 ? level : -level), 2);
    return AudioClip{file.stem().string(), file, 0.1f};
}

uintmax_t Frames(const std::filesystem::path& file) {
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(file, ec);
    return ec ? 0 : bytes / kFrameBytes;
}

// The largest sample in frames [from, to) of the device's output.
int Peak(const std::vector<int16_t>& out, uintmax_t from, uintmax_t to) {
    int peak = 0;
    for (uintmax_t i = from * 2; i < to * 2 && i < out.size(); ++i)
        peak = std::max(peak, std::abs(int{out[i]}));
    return peak;
}

TEST(SoundDevice, MusicStreamsLoopsFollowsItsVolumeAndSharesTheDeviceWithALoopBesideIt) {
    TempDir dir;
    const std::filesystem::path heard = dir / "heard.raw";
    const AudioClip menu = Tone(dir / "menu.wav", 8000, 80);
    const AudioClip battle = Tone(dir / "battle.wav", 6000, 90);

    // Each step, then what the device plays after it: the peak of every buffer, and which channels play.
    // Channel 0 is the music, as the sound manager drives it; channel 1 a second loop.
    struct Step {
        const char* what;
        std::function<void(MixerAudio&)> act;
        int peak;
        bool music, second;
    };
    const std::vector<Step> steps = {
        {"the menu music starts", [&](MixerAudio& a) { a.Play(0, menu, true, 1.0f); }, 8000, true, false},
        {"half way through a fade", [](MixerAudio& a) { a.SetVolume(0, 0.5f); }, 4000, true, false},
        {"faded out", [](MixerAudio& a) { a.SetVolume(0, 0.0f); }, 0, true, false},
        {"the battle music instead", [&](MixerAudio& a) { a.Play(0, battle, true, 0.5f); }, 3000, true,
         false},
        {"a second loop beside it", [&](MixerAudio& a) { a.Play(1, menu, true, 1.0f); }, 11000, true, true},
        {"the music paused", [](MixerAudio& a) { a.Pause(0); }, 8000, false, true},
        {"the second loop released", [](MixerAudio& a) { a.Release(1); }, 0, false, false},
    };
    std::vector<uintmax_t> marks;  // the frame of the output at which each step was taken, and the end
    {
        Variable driver("SDL_AUDIODRIVER", "disk");
        Variable file("SDL_DISKAUDIOFILE", heard.string());
        MixerAudio audio;
        ASSERT_FALSE(audio.silent()) << audio.why();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act(audio);
            marks.push_back(Frames(heard));
            // The device plays in real time: wait for the segment to be written (a loaded machine is slow).
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (Frames(heard) < marks.back() + kSegment && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(audio.IsPlaying(0), step.music);
            EXPECT_EQ(audio.IsPlaying(1), step.second);
        }
        marks.push_back(Frames(heard));
    }  // closing the device completes its file

    std::vector<int16_t> out(Frames(heard) * 2);
    std::ifstream(heard, std::ios::binary)
        .read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * 2));
    ASSERT_GE(out.size() / 2, marks.back());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        ASSERT_GE(marks[i + 1] - marks[i], kSegment);
        for (uintmax_t at = marks[i] + kSettle; at + kBlock <= marks[i + 1]; at += kBlock)
            ASSERT_EQ(Peak(out, at, at + kBlock), steps[i].peak)
                << "at frame " << at - marks[i] << " of the step";
    }
}

}  // namespace
}  // namespace fm::sdl
