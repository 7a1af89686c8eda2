#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/report.h"
#include "temp_dir.h"

namespace fm {
namespace {

namespace fs = std::filesystem;
using FileOps = PreferencesStore::FileOps;

// A file that cannot be opened reads as an empty string, with no error. Binary mode keeps the
// bytes as stored, which the exact comparisons of the file's text need.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes in place, past the store and its file operations. The unnamed stream closes at the end of
// the statement, so the text is in the file before the next step reads it.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Appends to the whole name rather than replacing the extension: prefs.json with .bak gives
// prefs.json.bak, not prefs.bak.
fs::path WithSuffix(const fs::path& path, const char* suffix) {
    return fs::path(path.string() + suffix);
}

// Every key of a generation derives from n, so a file mixing two saves shows.
void WriteGeneration(PreferencesStore& store, int n) {
    store.SetInt("a", n);
    store.SetInt("b", n * 2);
    store.SetFloat("f", static_cast<float>(n) + 0.5f);
    // The run of x is 100 to 399 long, so neighbouring generations differ in size as well as
    // content. Generation 5 is a = 5, b = 10, f = 5.5 and 105 x followed by 5.
    store.SetString("s", std::string(100 + n % 300, 'x') + std::to_string(n));
}

// The generation the store holds, or -1 when it is empty or not one whole generation.
int GenerationOf(const PreferencesStore& store) {
    // -1 marks a missing key, so generations must be zero or more. The test for n < 0 also has to
    // come before the string is built, because its length 100 + n % 300 counts on such an n.
    const int n = store.GetInt("a", -1);
    if (n < 0 || store.GetInt("b", -1) != n * 2 || store.GetFloat("f") != static_cast<float>(n) + 0.5f ||
        store.GetString("s") != std::string(100 + n % 300, 'x') + std::to_string(n)) {
        return -1;
    }
    return n;
}

// Opens a store of its own, so it sees what is on disk and not what another store holds in memory.
// A missing file gives -1 without a note; a damaged one also fails the running test through its
// note.
int GenerationIn(const fs::path& file) {
    PreferencesStore store(file);
    EXPECT_EQ(store.LoadNote(), "") << file;
    return GenerationOf(store);
}

class PreferencesStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        file_ = dir_ / "prefs.json";
        backup_ = WithSuffix(file_, ".bak");
    }
    // Replaced operations outlive the store that a test used, so without this reset they would
    // reach the next test. It also runs when an ASSERT leaves the test early.
    void TearDown() override { PreferencesStore::Ops() = {}; }

    // A store saved with generation `old` and loaded back, holding generation `now` unsaved.
    PreferencesStore StoreAtGenerations(int old, int now) {
        {
            // The inner scope ends this store before the next one loads the file. With a file
            // already on disk, the next save of the returned store has a previous generation to
            // put in the backup.
            PreferencesStore first(file_);
            WriteGeneration(first, old);
            EXPECT_TRUE(first.Save());
        }
        PreferencesStore store(file_);
        WriteGeneration(store, now);
        return store;
    }

    void ExpectNoTemporaries() const {
        EXPECT_FALSE(fs::exists(WithSuffix(file_, ".tmp")));
        EXPECT_FALSE(fs::exists(WithSuffix(file_, ".bak.tmp")));
    }

    TempDir scratch_{"fm_prefs"};
    // Refers into scratch_, which must stay declared above it because members are initialised in
    // declaration order.
    const fs::path& dir_ = scratch_.path;
    fs::path file_, backup_;
};

TEST_F(PreferencesStoreTest, EveryTypeRoundTripsThroughTheFileAndKeepsItsType) {
    struct FloatCase {
        const char* key;
        float value;
        const char* text;  // how the file must show it
    };
    // The texts are the shortest decimals that read back as the same float: 0.1f shows as 0.1, not
    // 0.10000000149. A whole value keeps a point or an exponent, so 1.0 loads as a float and not
    // as an int.
    const FloatCase floats[] = {
        {"half", 0.5f, "0.5"},
        {"one", 1.0f, "1.0"},
        {"tenth", 0.1f, "0.1"},
        {"big", 1e20f, "1e+20"},
        {"negativeZero", -0.0f, "-0.0"},
        {"max", std::numeric_limits<float>::max(), "3.4028235e+38"},
        {"lowest", std::numeric_limits<float>::lowest(), "-3.4028235e+38"},
        {"tiniest", std::numeric_limits<float>::denorm_min(), "1e-45"},
        // Read through a double and rounded again, this text lands on the neighbouring float.
        {"doubleRounding", 7.038531e-26f, "7.038531e-26"},
    };
    const std::pair<const char*, int> ints[] = {
        {"zero", 0}, {"minus", -1}, {"intMax", INT_MAX}, {"intMin", INT_MIN}};
    // The string with the NUL needs its length 3 given, since building it from a plain C string
    // would stop at the NUL and keep only the a.
    const std::pair<const char*, std::string> strings[] = {
        {"empty", ""},
        {"russian", "Привет, мир"},
        {"escapes", "quote \" backslash \\ newline \n tab \t"},
        {"nul", std::string("a\0b", 3)},
    };
    const fs::path file = dir_ / "not" / "yet" / "there" / "prefs.json";  // the folder is made by the save
    {
        PreferencesStore store(file);
        for (const auto& c : floats) store.SetFloat(c.key, c.value);
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : strings) store.SetString(key, value);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.Changed());
    }
    const std::string text = ReadText(file);
    PreferencesStore loaded(file);
    EXPECT_EQ(loaded.LoadNote(), "");
    for (const auto& c : floats) {
        SCOPED_TRACE(c.key);
        // The opening quote pins the whole key and the comma the whole number, so 0.1 does not
        // match a longer text that begins with it. The floats do have a comma after them, because
        // keys are sorted and the int "zero" comes last in the file.
        EXPECT_NE(text.find("\"" + std::string(c.key) + "\": " + c.text + ",\n"), std::string::npos) << text;
        // Bits are compared because -0.0f == 0.0f holds, so a lost sign would pass an ordinary
        // comparison. The fallback 99.0f shows up if the key is missing or has another type.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.GetFloat(c.key, 99.0f)),
                  std::bit_cast<std::uint32_t>(c.value));
        EXPECT_EQ(loaded.GetInt(c.key, 7), 7);  // a float with an integral value is still a float
        EXPECT_EQ(loaded.GetString(c.key, "fallback"), "fallback");
    }
    for (const auto& [key, value] : ints) {
        SCOPED_TRACE(key);
        EXPECT_EQ(loaded.GetInt(key, 7), value);
        EXPECT_EQ(loaded.GetFloat(key, 99.0f), 99.0f);
        EXPECT_EQ(loaded.GetString(key, "fallback"), "fallback");
    }
    for (const auto& [key, value] : strings) {
        SCOPED_TRACE(key);
        EXPECT_EQ(loaded.GetString(key, "fallback"), value);
        EXPECT_EQ(loaded.GetInt(key, 7), 7);
    }
    EXPECT_FALSE(loaded.HasKey("missing"));
    EXPECT_EQ(loaded.GetInt("missing", 5), 5);
    EXPECT_EQ(loaded.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(loaded.GetString("missing", "x"), "x");
}

TEST_F(PreferencesStoreTest, FileIsSortedPrettyJsonAndDeleteAllSavesAnEmptyObject) {
    PreferencesStore store(file_);
    // The keys go in as gamma, alpha, beta and must come out in alphabetical order, so the text
    // depends on the values and not on the order of the calls.
    store.SetString("gamma", "g");
    store.SetInt("alpha", 3);
    store.SetFloat("beta", 0.25f);
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadText(file_), "{\n  \"alpha\": 3,\n  \"beta\": 0.25,\n  \"gamma\": \"g\"\n}\n");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("alpha"));
    EXPECT_TRUE(store.Changed());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadText(file_), "{}\n");
    PreferencesStore loaded(file_);
    EXPECT_EQ(loaded.LoadNote(), "");
    EXPECT_FALSE(loaded.HasKey("alpha"));
}

TEST_F(PreferencesStoreTest, ChangedOnlyWhenAValueReallyChanges) {
    PreferencesStore store(file_);
    EXPECT_FALSE(store.Changed());
    store.SetInt("a", 1);
    store.SetFloat("f", 0.0f);
    EXPECT_TRUE(store.Changed());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.Changed());

    // What the game sets every frame without changing it must not write the file every frame.
    store.SetInt("a", 1);
    store.DeleteKey("missing");
    EXPECT_FALSE(store.Changed());
    store.SetFloat("f", -0.0f);  // a different float, even though it compares equal
    EXPECT_TRUE(store.Changed());
    ASSERT_TRUE(store.Save());
    store.SetString("a", "1");  // same key, other type
    EXPECT_TRUE(store.Changed());
    // A key holds one value of one type: the string has replaced the int 1, so asking for an int
    // gives the fallback.
    EXPECT_EQ(store.GetInt("a", 9), 9);
    ASSERT_TRUE(store.Save());

    // No JSON form: refused, so the file stays loadable.
    testing::internal::CaptureStderr();
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(store.HasKey("nan"));
    // The refused infinity leaves the old value in place, sign bit included. The fallback 1.0f
    // would show that the key had been lost.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("f", 1.0f)), std::bit_cast<std::uint32_t>(-0.0f));
    EXPECT_FALSE(store.Changed());

    // Bytes that are not UTF-8 cannot go into JSON as they are; the save still writes everything else.
    store.SetString("broken", "ok\xff");
    ASSERT_TRUE(store.Save());
    PreferencesStore loaded(file_);
    EXPECT_EQ(loaded.LoadNote(), "");
    // The byte FF comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD; the
    // text before it is kept.
    EXPECT_EQ(loaded.GetString("broken"), "ok\xEF\xBF\xBD");
    EXPECT_EQ(loaded.GetString("a"), "1");
}

TEST_F(PreferencesStoreTest, EveryStoresWholeWritesAreCountedForTheProcessToo) {
    // The saves folder holds more than one store's file; a copy of it follows the writes of any.
    PreferencesStore progress(file_), comfort(dir_ / "prefs.comfort.json"), memory;
    struct Step {
        const char* what;
        PreferencesStore& store;
        uint64_t progressWrites, comfortWrites, all;  // after the step, from the start
    };
    const uint64_t start = PreferencesStore::AllWrites();
    for (const Step& s : {Step{"the progress", progress, 1, 0, 1}, Step{"the comfort", comfort, 1, 1, 2},
                          Step{"in memory", memory, 1, 1, 2}, Step{"the comfort again", comfort, 1, 2, 3}}) {
        s.store.SetInt("n", static_cast<int>(s.all) + static_cast<int>(s.comfortWrites));
        ASSERT_TRUE(s.store.Save()) << s.what;
        EXPECT_EQ(progress.writes(), s.progressWrites) << s.what;
        EXPECT_EQ(comfort.writes(), s.comfortWrites) << s.what;
        EXPECT_EQ(PreferencesStore::AllWrites() - start, s.all) << s.what;
    }
    // A save with nothing changed writes nothing, nor does a failed one.
    ASSERT_TRUE(comfort.Save());
    comfort.SetInt("n", 100);
    PreferencesStore::Ops().rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(comfort.Save());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(PreferencesStore::AllWrites() - start, 3u);
}

TEST_F(PreferencesStoreTest, MemoryOnlyStoreNeverTouchesTheDisk) {
    PreferencesStore store;
    store.SetInt("a", 1);
    EXPECT_TRUE(store.File().empty());
    // With no file there is nothing to write, yet Save succeeds and clears the changed mark, so
    // callers need no special case.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.LoadNote(), "");
}

TEST_F(PreferencesStoreTest, DamagedFileLoadsTheGoodBackupOrNothing) {
    {
        PreferencesStore store(file_);
        WriteGeneration(store, 5);
        ASSERT_TRUE(store.Save());
    }
    // Serves both as the intact backup and as the source of the truncated files below.
    const std::string good = ReadText(file_);
    fs::remove(file_);

    // What stands where the file should be, when it is not a file with `text` in it. None of them may
    // block the store or be read without end.
    enum class Special { None, Folder, Fifo, EndlessDevice, Huge };
    struct Damage {
        std::string name;
        std::string text;
        Special special = Special::None;
        const char* says = "";  // what the note must tell of it
    };
    std::vector<Damage> damages = {
        {"NUL-filled", std::string(good.size(), '\0')},
        {"empty", ""},
        {"only spaces", "  \n"},
        {"array", "[1, 2]"},
        {"number", "42"},
        {"string", "\"prefs\""},
        {"bool value", "{\"a\": true}"},
        {"null value", "{\"a\": null}"},
        {"object value", "{\"a\": {\"b\": 1}}"},
        {"array value", "{\"a\": [1]}"},
        {"int above int32", "{\"a\": 2147483648}"},
        {"int below int32", "{\"a\": -2147483649}"},
        {"int above int64", "{\"a\": 100000000000000000000}"},
        {"float above float", "{\"a\": 1e39}"},
        {"bad UTF-8", "{\"s\": \"\xff\"}"},
        {"trailing garbage", "{\"a\": 1} x"},
        {"a folder", "", Special::Folder, "is not a regular file (a folder)"},
        {"a FIFO with no writer", "", Special::Fifo, "is not a regular file (a FIFO)"},
        {"a link to /dev/zero", "", Special::EndlessDevice, "is not a regular file (a character device)"},
        {"larger than a save can be", "", Special::Huge, "is larger than 4 MB"},
    };
    // Cut anywhere before the closing brace, a good file is never valid.
    for (size_t cut = 1; cut < good.rfind('}'); cut += 3) {
        damages.push_back({"truncated at " + std::to_string(cut), good.substr(0, cut)});
    }
    auto place = [](const fs::path& path, const Damage& damage) {
        switch (damage.special) {
            case Special::None:
                WriteText(path, damage.text);
                break;
            case Special::Folder:
                fs::create_directory(path);
                break;
            case Special::Fifo:
                // An ASSERT returns from the function it stands in, here only the lambda, so the
                // loop that called it goes on after a failure.
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
                break;
            case Special::EndlessDevice:
                fs::create_symlink("/dev/zero", path);
                break;
            case Special::Huge:  // sparse: it costs the disk nothing
                WriteText(path, "{\"a\": 1}");
                fs::resize_file(path, PreferencesStore::kMaxFileBytes + 1);
                break;
        }
    };
    enum class BackupKind { Good, Missing, Damaged };
    for (const BackupKind backup : {BackupKind::Good, BackupKind::Missing, BackupKind::Damaged}) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(damage.name + (backup == BackupKind::Good      ? ", good backup"
                                        : backup == BackupKind::Missing ? ", no backup"
                                                                        : ", damaged backup"));
            place(file_, damage);
            if (backup == BackupKind::Good) WriteText(backup_, good);
            if (backup == BackupKind::Damaged) place(backup_, damage);

            testing::internal::CaptureStderr();
            // Loading happens in the constructor. For the FIFO, coming back at all is part of the
            // check, since an ordinary open for reading waits until a writer appears.
            PreferencesStore store(file_);
            const std::string printed = testing::internal::GetCapturedStderr();

            EXPECT_EQ(GenerationOf(store), backup == BackupKind::Good ? 5 : -1);
            if (backup != BackupKind::Good) {
                // GenerationOf gives -1 for a partly loaded store too. Looking for the first and
                // the last key shows that nothing was taken from, say, a file cut after "a".
                EXPECT_FALSE(store.HasKey("a") || store.HasKey("s"));
            } else {
                EXPECT_NE(store.LoadNote().find(backup_.string()), std::string::npos) << store.LoadNote();
            }
            // Where a case has no wording of its own, this looks just for the file's path followed
            // by a space.
            EXPECT_NE(store.LoadNote().find(file_.string() + " " + damage.says), std::string::npos)
                << store.LoadNote();
            EXPECT_FALSE(store.Changed());
            const size_t at = printed.find(store.LoadNote());
            EXPECT_NE(at, std::string::npos) << printed;
            EXPECT_EQ(printed.find(store.LoadNote(), at + 1), std::string::npos) << "printed more than once";
            // remove_all does not follow links, so the link to /dev/zero goes and the device
            // stays.
            fs::remove_all(file_);
            fs::remove_all(backup_);
        }
    }
}

TEST_F(PreferencesStoreTest, SaveAfterDamagedLoadKeepsTheGoodBackup) {
    {
        PreferencesStore store(file_);
        WriteGeneration(store, 3);
        ASSERT_TRUE(store.Save());
    }
    fs::rename(file_, backup_);
    WriteText(file_, "{\"a\": 3, \"b\": 6, \"f\": 3.");  // cut short by a crash

    PreferencesStore store(file_);
    // The cut file is passed over and generation 3 comes from the backup. The next save must leave
    // that backup alone: moving the current file into it as usual would replace the only whole
    // copy with the cut one.
    ASSERT_EQ(GenerationOf(store), 3);
    WriteGeneration(store, 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(GenerationIn(file_), 4);
    EXPECT_EQ(GenerationIn(backup_), 3) << "the damaged file went into the backup";
    ExpectNoTemporaries();

    // Once the file is good again, saves keep the previous generation as the backup.
    WriteGeneration(store, 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(GenerationIn(file_), 5);
    EXPECT_EQ(GenerationIn(backup_), 4);

    // With no backup at all, a damaged file does not become one either.
    fs::remove(backup_);
    WriteText(file_, std::string(64, '\0'));
    PreferencesStore fresh(file_);
    EXPECT_EQ(GenerationOf(fresh), -1);
    WriteGeneration(fresh, 6);
    ASSERT_TRUE(fresh.Save());
    EXPECT_EQ(GenerationIn(file_), 6);
    EXPECT_FALSE(fs::exists(backup_));
}

// Makes one file operation fail with errno `error` when `when` says so; the rest stay real.
template <typename Member, typename When>
void FailOp(Member FileOps::*op, int error, When when) {
    FileOps& ops = PreferencesStore::Ops();
    // Copied before the assignment below, so that the new lambda calls the operation that stood
    // there before and not itself.
    auto real = ops.*op;
    ops.*op = [real, error, when](auto... args) {
        if (when(args...)) {
            errno = error;
            // decltype does not run the call; it only names its type, so -1 comes back in the
            // return type of the operation being replaced.
            return decltype(real(args...))(-1);
        }
        return real(args...);
    };
}
constexpr auto kAlways = [](auto...) { return true; };

TEST_F(PreferencesStoreTest, FailedSaveKeepsTheOldFileAndRetriesLater) {
    const std::string file = file_.string();
    struct Fault {
        const char* name;
        int error;
        std::function<void(int error)> inject;
        int fileAfterFailure;  // generation the file holds after the failed save
        int backupAfterRetry;  // generation the backup holds once a later save gets through
    };
    const Fault faults[] = {
        {"creating the temporary", EACCES, [](int e) { FailOp(&FileOps::open, e, kAlways); }, 1, 1},
        {"writing", ENOSPC, [](int e) { FailOp(&FileOps::write, e, kAlways); }, 1, 1},
        {"writing after part of the file", ENOSPC,
         [](int e) {
             // A shared pointer, because the lambda cannot change a plain captured copy and copies
             // of the std::function must share one count. The count runs on across saves, so the
             // second save fails at its first write.
             auto calls = std::make_shared<int>(0);
             FileOps& ops = PreferencesStore::Ops();
             ops.write = [calls, e](int fd, const void* data, size_t size) -> ssize_t {
                 // Lets at most 10 bytes through, so the failure finds a temporary that is already
                 // partly written.
                 if ((*calls)++ == 0) return ::write(fd, data, std::min<size_t>(size, 10));
                 errno = e;
                 return -1;
             };
         },
         1, 1},
        {"flushing", EIO, [](int e) { FailOp(&FileOps::fsync, e, kAlways); }, 1, 1},
        {"closing", EIO,
         [](int e) {
             PreferencesStore::Ops().close = [e](int fd) {
                 ::close(fd);  // the descriptor is gone either way; only the report differs
                 errno = e;
                 return -1;
             };
         },
         1, 1},
        {"renaming over the file", EACCES,
         [file](int e) {
             // Only the rename onto the file itself fails; one into the backup still works.
             FailOp(&FileOps::rename, e, [file](const char*, const char* to) { return to == file; });
         },
         1, 1},
        {"renaming into the backup", EIO,
         [file](int e) {
             // A save that cannot keep the old generation as the backup must not replace the file
             // either, hence generation 1 in the file after this failure.
             FailOp(&FileOps::rename, e, [file](const char*, const char* to) { return to == file + ".bak"; });
         },
         1, 1},
        // The new file is already in place; only its durability is in doubt, so the retry flushes the
        // folder again and nothing more: the backup keeps the generation before.
        {"flushing the folder", EIO, [](int e) { FailOp(&FileOps::fsyncDir, e, kAlways); }, 2, 1},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        PreferencesStore store = StoreAtGenerations(1, 2);
        fault.inject(fault.error);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());  // a later frame's retry fails the same way, and says nothing new
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(store.Changed());
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find(file), std::string::npos) << printed;
        EXPECT_NE(printed.find(std::strerror(fault.error)), std::string::npos) << printed;
        // The fault is still in place here, so loading has to work without the operations that are
        // failing, open and close among them.
        EXPECT_EQ(GenerationIn(file_), fault.fileAfterFailure);
        ExpectNoTemporaries();

        PreferencesStore::Ops() = {};
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.Changed());
        EXPECT_EQ(GenerationIn(file_), 2);
        EXPECT_EQ(GenerationIn(backup_), fault.backupAfterRetry);
        fs::remove(file_);
        fs::remove(backup_);
    }
}

// The type of what is at `path` itself (a link is a link), as lstat gives it.
mode_t TypeAt(const fs::path& path) {
    struct stat info {};
    // 0 stands for nothing there and equals none of the file types, so comparing types later also
    // notices an entry that was removed.
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

TEST_F(PreferencesStoreTest, ASaveNeverReplacesADeviceOrAFifo) {
    struct Case {
        const char* name;
        const char* at;  // the name that something odd takes: the file or its backup
        std::function<void(const fs::path& path)> place;
        const char* says;
    };
    const Case cases[] = {
        {"a FIFO as the file", "", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file (a FIFO)"},
        {"a link to /dev/null as the file", "", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "is a link to something that is not a regular file (a character device)"},
        {"a folder as the file", "", [](const fs::path& p) { fs::create_directory(p); },
         "is not a regular file (a folder)"},
        {"a FIFO as the backup", ".bak", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file (a FIFO)"},
        {"a FIFO as the temporary", ".tmp",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file (a FIFO)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            PreferencesStore first(file_);
            WriteGeneration(first, 1);
            ASSERT_TRUE(first.Save());
        }
        const fs::path odd = WithSuffix(file_, c.at);
        // Makes room when the odd entry takes the name of the file itself. For .bak and .tmp
        // nothing stands there yet, and remove then just returns false.
        fs::remove(odd);
        c.place(odd);
        const mode_t type = TypeAt(odd);

        ReportCapture capture;
        PreferencesStore store(file_);
        // Drops what loading reported about the odd entry, so the count below covers the two saves
        // alone and shows that a repeated failure is reported once.
        capture.Clear();
        WriteGeneration(store, 2);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(capture.entries().size(), 1u) << capture.text();
        // The message says "it" when the file itself is odd and gives the full path otherwise, so
        // for .bak the file's path and a colon are followed by the backup's path.
        EXPECT_TRUE(capture.Has(file_.string() + ": " + (*c.at ? odd.string() : "it") + " " + c.says))
            << capture.text();
        EXPECT_EQ(store.SaveError().empty(), false);
        EXPECT_EQ(TypeAt(odd), type) << "what was there is still there";
        EXPECT_EQ(GenerationOf(store), 2) << "the game goes on with its progress in memory";
        EXPECT_TRUE(store.Changed());
        // In the .tmp case the FIFO under that name is exactly what must remain, so the check for
        // leftovers does not apply.
        if (odd != WithSuffix(file_, ".tmp")) ExpectNoTemporaries();
        fs::remove_all(file_);
        fs::remove_all(backup_);
        fs::remove_all(WithSuffix(file_, ".tmp"));
    }
}

TEST_F(PreferencesStoreTest, AFailingSaveIsRetriedAfterGrowingPausesNotEveryFrame) {
    PreferencesStore store = StoreAtGenerations(1, 2);
    int writes = 0, folderFlushes = 0;
    bool folderFails = true;
    FileOps& ops = PreferencesStore::Ops();
    ops.write = [&writes](int fd, const void* data, size_t size) {
        ++writes;
        return ::write(fd, data, size);
    };
    ops.fsyncDir = [&](const char*) {
        ++folderFlushes;
        errno = EIO;
        return folderFails ? -1 : 0;
    };
    // Ten seconds of frames at 60 a second, the folder's flush failing all along.
    std::vector<double> tries;
    ReportCapture capture;
    // Time is passed in, so ten seconds of frames run without waiting. SaveIfDue returns false
    // both for a failed try and for a frame inside a pause, so the count of folder flushes tells
    // the two apart.
    for (int frame = 0; frame < 600; ++frame) {
        const double now = frame / 60.0;
        const int before = folderFlushes;
        EXPECT_FALSE(store.SaveIfDue(now));
        if (folderFlushes > before) tries.push_back(now);
    }
    // Pauses of 0.25, 0.5, 1, 2 and 4 s; never more than 4.
    const std::vector<double> expected = {0, 0.25, 0.75, 1.75, 3.75, 7.75};
    ASSERT_EQ(tries.size(), expected.size());
    // The times are sums of the pauses: 0.25, then + 0.5 = 0.75, + 1 = 1.75, + 2 = 3.75 and + 4 =
    // 7.75. The next would be 11.75, after the last frame. A try falls on the first frame at or
    // after its time, so one frame of difference is allowed.
    for (size_t i = 0; i < tries.size(); ++i) EXPECT_NEAR(tries[i], expected[i], 1.0 / 60) << i;
    EXPECT_EQ(writes, 1) << "the file was written once; the retries only flush the folder";
    EXPECT_EQ(capture.entries().size(), 1u) << capture.text();

    // Once the disk is well, the next try gets through and the next failure starts from a short pause.
    folderFails = false;
    double now = 10;
    while (!store.SaveIfDue(now)) now += 1.0 / 60;
    // The last failed try was at about 7.75 and started a pause of 4 s, so the one that gets
    // through is due by 11.75, give or take a frame.
    EXPECT_LE(now, 11.75 + 1.0 / 60);
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(store.SaveError(), "");
    folderFails = true;
    store.SetInt("a", 3);
    // This try comes at once and fails, which starts a pause of 0.25 s and not the 4 s reached
    // before.
    EXPECT_FALSE(store.SaveIfDue(now));
    EXPECT_FALSE(store.SaveIfDue(now + 0.2));
    const int flushes = folderFlushes;
    // Had the call at + 0.2 made a try, the following pause of 0.5 s would still be running here
    // and the count would not rise.
    EXPECT_FALSE(store.SaveIfDue(now + 0.25));
    EXPECT_EQ(folderFlushes, flushes + 1);
    // An explicit save, as at exit, does not wait.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(folderFlushes, flushes + 2);
}

TEST_F(PreferencesStoreTest, SaveGetsThroughAwkwardFileSystems) {
    struct Awkward {
        const char* name;
        std::function<void(const fs::path& file)> arrange;
    };
    // With link refused, the backup must still get made. EINVAL from fsyncDir must not fail the
    // save, unlike the EIO in the tests above.
    const Awkward cases[] = {
        {"no hard links", [](const fs::path&) { FailOp(&FileOps::link, EPERM, kAlways); }},
        {"short and interrupted writes",
         [](const fs::path&) {
             auto calls = std::make_shared<int>(0);
             PreferencesStore::Ops().write = [calls](int fd, const void* data, size_t size) -> ssize_t {
                 // Counting from 0, even calls are interrupted and odd ones take at most 7 bytes,
                 // so the save must repeat the former and carry on where the latter stopped.
                 // Generation 2 is 149 bytes long: 21 writes of 7 bytes and one of 2.
                 if ((*calls)++ % 2 == 0) {
                     errno = EINTR;
                     return -1;
                 }
                 return ::write(fd, data, std::min<size_t>(size, 7));
             };
         }},
        {"folder cannot be synced", [](const fs::path&) { FailOp(&FileOps::fsyncDir, EINVAL, kAlways); }},
        // A save killed between its steps leaves these; the backup's staging name is then a second
        // name of the live file, which must not be emptied.
        {"leftovers of a killed save",
         [](const fs::path& file) {
             WriteText(WithSuffix(file, ".tmp"), "{\"a\": ");
             fs::create_hard_link(file, WithSuffix(file, ".bak.tmp"));
         }},
    };
    for (const Awkward& awkward : cases) {
        SCOPED_TRACE(awkward.name);
        PreferencesStore store = StoreAtGenerations(1, 2);
        awkward.arrange(file_);
        EXPECT_TRUE(store.Save());
        PreferencesStore::Ops() = {};
        EXPECT_EQ(GenerationIn(file_), 2);
        EXPECT_EQ(GenerationIn(backup_), 1);
        ExpectNoTemporaries();
        fs::remove(file_);
        fs::remove(backup_);
    }
}

TEST_F(PreferencesStoreTest, KilledWhileSavingAlwaysLeavesOneWholeGeneration) {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    // The generation found in the file after the round before, or 0 at the start, since children
    // count from 1.
    int last = 0;
    for (int round = 0; round < 100; ++round) {
        const int delay = delayMicros(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(delay) + " us in");
        int saved[2];
        ASSERT_EQ(pipe(saved), 0) << std::strerror(errno);
        // The child runs on with copies of the parent's objects. It ends only through _exit or the
        // kill, and neither runs destructors or exit handlers, so it does not clean up what the
        // parent still uses.
        const pid_t child = fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            // Carries on from whatever the last child left, saving as fast as it can until killed.
            close(saved[0]);
            PreferencesStore store(file_);
            const int from = GenerationOf(store);
            // An empty store is fine, as in the first round; a note, or a key "a" without a whole
            // generation, is not. The codes 2, 3 and 4 tell a bad load, a failed save and a failed
            // signal apart in the status that the parent prints.
            if (!store.LoadNote().empty() || (from < 0 && store.HasKey("a"))) _exit(2);
            // An empty store gives -1, so counting starts at 1; after generation 7 it goes on with
            // 8.
            for (int n = std::max(from, 0) + 1;; ++n) {
                WriteGeneration(store, n);
                if (!store.Save()) _exit(3);
                if (n == std::max(from, 0) + 1 && write(saved[1], "s", 1) != 1) _exit(4);
            }
        }
        // Each round first lets one save through, so every round moves the file on however slow
        // the disk is, then kills the child somewhere in the saves after it.
        close(saved[1]);
        char signal = 0;
        // Waits for the child's first save. The parent has closed its own write end, so if the
        // child ends early, read returns 0 instead of waiting for ever.
        const bool progressed = read(saved[0], &signal, 1) == 1;
        close(saved[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // kill only sends the signal. Once waitpid returns, the child is gone and no longer
        // changes the files read below.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(progressed && WIFSIGNALED(status))
            << "the saving child stopped by itself, status " << status;

        const int now = GenerationIn(file_);
        // The child started from generation last and saved at least one more before the parent
        // went on, so the number must have grown. The -1 for a torn file fails here too.
        ASSERT_GT(now, last) << "not one whole generation, or not the newest saved one";
        const int backup = GenerationIn(backup_);
        // A missing backup passes only while last is 0, when the kill came before a second save
        // had made one. Otherwise the backup may even equal the file: with 13 in the file, a save
        // of 14 can have put 13 in the backup and been killed before replacing the file.
        ASSERT_TRUE(backup == -1 ? last == 0 : backup >= last && backup <= now) << "backup " << backup;
        last = now;
    }
}

}  // namespace
}  // namespace fm
