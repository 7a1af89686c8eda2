// Files a player or a script names: what is read and what is refused (a folder, a FIFO, a device, a file
// past the limit) with the phrase that says why, what a save may rename over, and writes in place.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

struct FilesTest : ::testing::Test {
    TempDir dir{"fm_files"};
    fs::path At(const std::string& name) const { return dir / name; }
    fs::path File(const std::string& name, const std::string& text) const {
        std::ofstream(At(name), std::ios::binary) << text;
        return At(name);
    }
    void SetUp() override {
        File("ten", "0123456789");
        File("empty", "");
        fs::create_directory(At("folder"));
        ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
        fs::create_symlink(At("ten"), At("link-to-file"));
        fs::create_symlink(At("fifo"), At("link-to-fifo"));
        fs::create_symlink(At("gone"), At("link-to-nothing"));
    }
};

// Every kind of thing a name can stand for, read with a limit of ten bytes. A FIFO with no writer is
// refused at once rather than waited on; /dev/zero is never read.
TEST_F(FilesTest, OnlyARegularFileWithinTheLimitIsRead) {
    struct Case {
        std::string name;
        FileRead result;
        std::string problem;  // empty when read
        std::string text;
    };
    const Case cases[] = {
        {"ten", FileRead::Ok, "", "0123456789"},
        {"empty", FileRead::Ok, "", ""},
        {"link-to-file", FileRead::Ok, "", "0123456789"},
        {"missing", FileRead::Missing, "cannot be read (No such file or directory)", ""},
        {"link-to-nothing", FileRead::Missing, "cannot be read (No such file or directory)", ""},
        {"folder", FileRead::NotRegular, "is not a regular file (a folder)", ""},
        {"fifo", FileRead::NotRegular, "is not a regular file (a FIFO)", ""},
        {"link-to-fifo", FileRead::NotRegular, "is not a regular file (a FIFO)", ""},
        {"/dev/zero", FileRead::NotRegular, "is not a regular file (a character device)", ""},
    };
    for (const Case& c : cases) {
        const fs::path file = c.name.front() == '/' ? fs::path(c.name) : At(c.name);
        std::string text = "left over", problem;
        EXPECT_EQ(ReadRegularFile(file, 10, text, problem), c.result) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        if (!c.problem.empty()) {
            EXPECT_EQ(problem, c.problem) << c.name;
        }
        std::string checked;
        EXPECT_EQ(CheckRegularFile(file, 10, checked), c.result) << c.name << ", checked only";
        if (!c.problem.empty()) {
            EXPECT_EQ(checked, c.problem) << c.name << ", checked only";
        }
    }
}

TEST_F(FilesTest, AFileOneBytePastTheLimitIsRefusedWhole) {
    std::string text, problem;
    EXPECT_EQ(ReadRegularFile(File("eleven", "0123456789A"), 10, text, problem), FileRead::TooLarge);
    EXPECT_EQ(problem, "is larger than 10 bytes");
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(CheckRegularFile(At("eleven"), 10, problem), FileRead::TooLarge);
    EXPECT_EQ(ReadRegularFile(File("big", std::string((4u << 20) + 1, 'x')), 4u << 20, text, problem),
              FileRead::TooLarge);
    EXPECT_EQ(problem, "is larger than 4 MB");
}

TEST_F(FilesTest, AFileTheSystemRefusesIsUnreadable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without permissions";
    const fs::path file = File("locked", "secret");
    fs::permissions(file, fs::perms::none);
    std::string text, problem;
    EXPECT_EQ(ReadRegularFile(file, 10, text, problem), FileRead::Unreadable);
    EXPECT_EQ(problem, "cannot be read (Permission denied)");
}

// A save renames its new file over the old name: only over a regular file, a link to one, or nothing.
TEST_F(FilesTest, ARenameMayReplaceOnlyARegularFileOrNothing) {
    struct Case {
        std::string name;
        bool may;
        std::string problem;
    };
    const Case cases[] = {
        {"ten", true, ""},
        {"missing", true, ""},
        {"link-to-file", true, ""},
        {"link-to-nothing", true, ""},
        {"folder", false, "is not a regular file (a folder)"},
        {"fifo", false, "is not a regular file (a FIFO)"},
        {"link-to-fifo", false, "is a link to something that is not a regular file (a FIFO)"},
        {"/dev/null", false, "is not a regular file (a character device)"},
    };
    for (const Case& c : cases) {
        const fs::path path = c.name.front() == '/' ? fs::path(c.name) : At(c.name);
        std::string problem;
        EXPECT_EQ(MayReplace(path, problem), c.may) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}

TEST_F(FilesTest, WritingInPlaceCreatesOrTruncatesAndRefusesAFifoNobodyReads) {
    std::string error;
    EXPECT_TRUE(WriteFileInPlace(At("new"), "state", error)) << error;
    EXPECT_TRUE(WriteFileInPlace(At("ten"), "short", error)) << error;
    std::string text, problem;
    ASSERT_EQ(ReadRegularFile(At("ten"), 10, text, problem), FileRead::Ok);
    EXPECT_EQ(text, "short") << "the old, longer text is gone";

    EXPECT_FALSE(WriteFileInPlace(At("fifo"), "state", error));
    EXPECT_EQ(error, "nothing reads from it");
    EXPECT_FALSE(WriteFileInPlace(At("folder"), "state", error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_TRUE(WriteFileInPlace("/dev/null", "state", error)) << "a device the user names takes it";
}

TEST(FileSizes, LimitsReadAsMessagesGiveThem) {
    struct Case {
        size_t bytes;
        const char* text;
    };
    for (const Case c : {Case{1, "1 byte"}, Case{512, "512 bytes"}, Case{4u << 20, "4 MB"},
                         Case{(1u << 20) + 1, "1048577 bytes"}, Case{0, "0 bytes"}})
        EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace fm
