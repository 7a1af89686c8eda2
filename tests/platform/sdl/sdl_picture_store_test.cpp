// Rasterised pictures kept on disk between runs: a later run reads what an earlier one made, and an entry
// that is damaged, stale or for a picture since changed is never trusted but made again; a folder that
// cannot be written to changes nothing but the time a start takes.
#include "platform/sdl/sdl_picture_store.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "draw_fixture.h"
#include "platform/report.h"
#include "platform/sdl/sdl_rasteriser.h"

namespace fm::test {
namespace {

namespace fs = std::filesystem;

constexpr Rgb kRing{0xC8, 0x3C, 0x28};  // T/Target's outer ring

class Store : public DrawFixture {
  protected:
    void SetUp() override {
        DrawFixture::SetUp();
        MakeCamera();
    }
    // A run of the game: caches of its own over the store in `folder`.
    struct Run {
        std::unique_ptr<sdl::PictureStore> store;
        std::unique_ptr<sdl::SpriteCache> sprites;
        std::unique_ptr<sdl::Painter> painter;
    };
    Run Start(const fs::path& folder, int threads = 0) {
        Run r;
        r.store = std::make_unique<sdl::PictureStore>(folder);
        r.sprites = std::make_unique<sdl::SpriteCache>(
            renderer_, 64u << 20,
            sdl::SpriteCacheOptions{.atlas = atlas_.get(), .store = r.store.get(), .threads = threads});
        r.painter = std::make_unique<sdl::Painter>(renderer_, *r.sprites, *texts_, atlas_.get());
        return r;
    }
    void Draw(Run& r) { Paint(*r.painter, *r.sprites, *texts_); }
    static std::vector<fs::path> Entries(const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".pic") files.push_back(e.path());
        return files;
    }
    static void Patch(const fs::path& file, std::streamoff at, const std::string& bytes) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(Store, ALaterRunReadsWhatAnEarlierOneMadeAndRemakesAnEntryItCannotTrust) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        bool read;  // the entry serves as it is
    };
    const Case cases[] = {
        {"whole", [](const fs::path&) {}, true},
        {"a pixel changed",
         [](const fs::path& f) { Patch(f, static_cast<std::streamoff>(fs::file_size(f)) - 40, "\x5A"); },
         false},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, false},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }, false},
        {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "more"; },
         false},
        {"of an older format", [](const fs::path& f) { Patch(f, 0, "FMPICT0\n"); }, false},
        {"for other content", [](const fs::path& f) { Patch(f, 16, "\x01\x02\x03\x04"); }, false},
        {"for another size", [](const fs::path& f) { Patch(f, 8, "\x07"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder("fm_pictures");
        MakeSprite("T/Target", {0, 0, 0});
        {
            Run first = Start(folder.path);
            Draw(first);
            EXPECT_EQ(first.sprites->rasterised(), 1);
        }
        const std::vector<fs::path> entries = Entries(folder.path);
        ASSERT_EQ(entries.size(), 1u);
        c.spoil(entries[0]);
        {
            Run second = Start(folder.path);
            Draw(second);
            EXPECT_EQ(second.sprites->fromStore(), c.read ? 1 : 0);
            EXPECT_EQ(second.sprites->rasterised(), c.read ? 0 : 1);
            EXPECT_PRED2(Same, At(100, 60), kRing);
        }
        {
            Run third = Start(folder.path);
            Draw(third);
            EXPECT_EQ(third.sprites->fromStore(), 1) << "the entry is whole again";
            EXPECT_EQ(Entries(folder.path).size(), 1u);
        }
        engine_->Destroy(*engine_->FindByName("T/Target"));
        engine_->RunFrame();
    }
}

TEST_F(Store, APictureChangedSinceIsRasterisedAnew) {
    TempDir art("fm_art");
    fs::create_directories(art.path / "T");
    auto paint = [&](const char* colour) {
        std::ofstream(art.path / "T" / "Paint.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100px\" height=\"100px\" viewBox=\"0 0 100 "
               "100\">"
               "<rect width=\"100\" height=\"100\" fill=\""
            << colour << "\"/></svg>\n";
    };
    Resources::SetArtFolder(art.path);
    TempDir folder("fm_pictures");
    paint("#FF0000");
    MakeSprite("T/Paint", {0, 0, 0});
    {
        Run first = Start(folder.path);
        Draw(first);
        EXPECT_PRED2(Same, At(100, 100), kRed);
    }
    paint("#00FF00");
    Run second = Start(folder.path);
    Draw(second);
    EXPECT_EQ(second.sprites->rasterised(), 1);
    EXPECT_PRED2(Same, At(100, 100), kGreen);
}

TEST_F(Store, AFolderThatCannotBeWrittenIsReportedOnceAndDrawingGoesOn) {
    TempDir scratch("fm_pictures");
    std::ofstream(scratch.path / "file") << "not a folder";
    const fs::path folder = scratch.path / "file" / "forward-march";
    ReportCapture reports;
    MakeSprite("T/Target", {-0.5f, 0, 0});
    MakeSprite("T/Half", {0.5f, 0, 1});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run r = Start(folder);
        Draw(r);
        EXPECT_EQ(r.sprites->rasterised(), 2);
        EXPECT_PRED2(Same, At(50, 60), kRing);
        EXPECT_PRED2(Same, At(130, 100), kRed);
    }
    ASSERT_EQ(reports.entries().size(), 2u) << reports.text();  // once a run
    EXPECT_EQ(reports.entries()[0].where, folder.string());
    EXPECT_TRUE(reports.Has("drawn anew")) << reports.text();
}

// Asked for ahead, pictures are made on worker threads, read from the store or rasterised, while the
// frames go on; a picture drawn while its worker is at it is waited for.
TEST_F(Store, PicturesAskedForAheadAreMadeByWorkers) {
    TempDir folder("fm_pictures");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run r = Start(folder.path, 3);
        for (const char* p : {"T/Target", "T/Half", "T/Top"})
            r.sprites->Want(*Resources::LoadSprite(p), 108, 108);
        auto& drawn = MakeSprite("T/Target", {0, 0, 0});  // 108 px: one of those asked for
        Draw(r);
        EXPECT_PRED2(Same, At(100, 60), kRing);
        for (int i = 0; i < 500 && r.sprites->waiting() > 0; ++i) {
            r.sprites->Upload(1.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(r.sprites->waiting(), 0u);
        EXPECT_EQ(r.sprites->textures(), 3u);
        EXPECT_EQ(r.sprites->rasterised(), run == 0 ? 3 : 0);
        EXPECT_EQ(r.sprites->fromStore(), run == 0 ? 0 : 3);
        engine_->Destroy(drawn.object());
        engine_->RunFrame();
    }
}

TEST_F(Store, APictureDrawnFarLargerIsMadeInTheBackgroundWhileTheSmallerServes) {
    TempDir folder("fm_pictures");
    Run r = Start(folder.path, 1);
    auto& drawn = MakeSprite("T/Target", {0, 0, 0});
    Draw(r);  // nothing serves it yet, so made at once
    ASSERT_EQ(r.sprites->textures(), 1u);
    const size_t first = r.sprites->bytes();
    // A panel growing in: three times the size no picture serves. The frame does not wait for it.
    drawn.object().SetLocalScale({3, 3, 1});
    Draw(r);
    EXPECT_EQ(r.sprites->rasterisedThisFrame(), 0);
    EXPECT_EQ(r.sprites->waiting(), 1u);
    EXPECT_FALSE(Same(At(100, 100), kBack)) << "the small picture is drawn larger meanwhile";
    for (int i = 0; i < 500 && r.sprites->waiting() > 0; ++i) {
        r.sprites->Upload(1.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(r.sprites->waiting(), 0u);
    Draw(r);
    EXPECT_EQ(r.sprites->textures(), 2u);
    EXPECT_EQ(r.sprites->bytes(), first * 10) << "made at the size drawn, three times as wide and high";
}

uint64_t Held(const fs::path& folder) {
    uint64_t total = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".pic") total += e.file_size();
    return total;
}

// A window resized again and again makes pictures at ever new sizes: the folder stays under its budget as
// they are written, not only when the next run opens it, and what goes first is what was read longest
// ago, an earlier run's entries too.
TEST(PictureStoreBudget, ManySizesWrittenInOneRunStayUnderIt) {
    TempDir folder("fm_pictures");
    constexpr uint64_t kBudget = 1u << 20;
    const fs::path earlier = folder.path / "0000000000000001-100x100.pic";
    std::ofstream(earlier, std::ios::binary) << std::string(300'000, 'x');
    fs::last_write_time(earlier, fs::file_time_type::clock::now() - std::chrono::hours(2));
    sdl::PictureStore store(folder.path, kBudget);
    const std::vector<uint32_t> kept(32 * 32, 0xFF00FF00u);
    store.Write(7, 32, 32, kept);
    std::vector<uint32_t> back;
    uint64_t written = 0;
    for (int w = 40; w < 240; ++w) {
        SCOPED_TRACE(w);
        const std::vector<uint32_t> pixels(static_cast<size_t>(w) * 30,
                                           0xFF000000u | static_cast<uint32_t>(w));
        store.Write(1000 + static_cast<uint64_t>(w), w, 30, pixels);
        written += pixels.size() * 4;
        EXPECT_LE(Held(folder.path), kBudget);
        ASSERT_TRUE(store.Read(1000 + static_cast<uint64_t>(w), w, 30, back)) << "the newest is kept";
        ASSERT_TRUE(store.Read(7, 32, 32, back)) << "one read all along is kept";
    }
    EXPECT_GT(written, 3 * kBudget);
    EXPECT_FALSE(fs::exists(earlier)) << "the earlier run's entry, never read, went first";
}

// A disk that takes no more says why, as the system words it (a full disk: "No space left on device");
// here a file size limit, which fails the same writes.
TEST(PictureStoreErrors, AWriteThatFailsIsReportedWithTheSystemsReason) {
    TempDir folder("fm_pictures");
    sdl::PictureStore store(folder.path);
    ReportCapture reports;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store.Write(1, 64, 64, std::vector<uint32_t>(64 * 64, 0xFFFFFFFFu));
    store.Write(2, 64, 64, std::vector<uint32_t>(64 * 64, 0xFFFFFFFFu));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal);
    ASSERT_EQ(reports.entries().size(), 1u) << reports.text();
    EXPECT_TRUE(reports.Has("(File too large)")) << reports.text();
    for (const auto& e : fs::directory_iterator(folder.path)) ADD_FAILURE() << "left behind: " << e.path();
}

// Jobs done, with a deadline: workers are threads.
size_t DoneWithin(sdl::Rasteriser& r, const std::vector<std::shared_ptr<sdl::RasterJob>>& jobs, size_t want) {
    size_t done = 0;
    for (int i = 0; i < 1000; ++i) {
        done =
            static_cast<size_t>(std::count_if(jobs.begin(), jobs.end(), [&](auto& j) { return r.Done(*j); }));
        if (done >= want) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // and no more come
    return static_cast<size_t>(std::count_if(jobs.begin(), jobs.end(), [&](auto& j) { return r.Done(*j); }));
}

TEST(Rasteriser, WorkersMakeNoMorePicturesAheadThanTheirRoomUntilThoseAreTaken) {
    const auto svg = std::make_shared<const std::string>(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
        "<rect width=\"64\" height=\"64\" fill=\"#C83C28\"/></svg>");
    constexpr size_t kPicture = 64 * 64 * 4;
    // Room for three pictures: one being made counts twice (the reader's and ours), so beside one done
    // and not taken, one more may be made; with two done, none.
    sdl::Rasteriser r(nullptr, 3, 3 * kPicture);
    std::vector<std::shared_ptr<sdl::RasterJob>> jobs;
    for (int i = 0; i < 6; ++i) {
        auto j = std::make_shared<sdl::RasterJob>();
        j->svg = svg;
        j->w = j->h = 64;
        r.Submit(j);
        jobs.push_back(j);
    }
    EXPECT_EQ(DoneWithin(r, jobs, 2), 2u);
    EXPECT_EQ(r.held(), 2 * kPicture);
    ASSERT_TRUE(jobs[0]->ok);
    EXPECT_EQ(jobs[0]->pixels.size(), 64u * 64u);
    r.Release(*jobs[0]);  // put in a texture: room for one more
    EXPECT_EQ(DoneWithin(r, jobs, 3), 3u);
    // A job waited for is made whatever the room, and a job no longer wanted leaves room too.
    r.Finish(*jobs[5]);
    EXPECT_TRUE(jobs[5]->ok);
    for (auto& j : jobs) r.Release(*j);  // those done give their room back, one being made when it is done
    EXPECT_EQ(DoneWithin(r, jobs, 6), 6u);
    for (auto& j : jobs) r.Release(*j);
    EXPECT_EQ(r.held(), 0u);
}

}  // namespace
}  // namespace fm::test
