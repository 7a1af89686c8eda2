/*
 * Reads, checks and writes files through POSIX calls, and puts failures into phrases a message can
 * show. ReadRegularFile opens first and judges the open descriptor, while CheckRegularFile and
 * MayReplace look only at the path, so their answer holds for the moment of the call. Writing goes
 * through OpenInPlace, whose descriptor belongs to the caller. The functions share no state, so
 * they need no order among themselves.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace fm {

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// "a folder", "a FIFO": what a file of this mode is, for a message.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    // A symbolic link does not end up here: stat and fstat report the target, and MayReplace
    // handles links before it asks.
    return "not a file";
}

std::string NotRegular(mode_t mode) {
    return "is not a regular file (" + KindOf(mode) + ")";
}

}  // namespace

std::string SizeText(size_t bytes) {
    constexpr size_t kMB = size_t{1} << 20;
    // Only exact multiples are shortened, so no limit is rounded: 4194304 gives "4 MB", but
    // 1572864 stays "1572864 bytes".
    if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileRead ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                         std::string& problem) {
    // Emptied before anything can fail; the later failures clear it again, so the caller finds
    // text only with Ok.
    text.clear();
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; it is refused just below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since building the message may change errno before the return tests it for
        // ENOENT.
        const int error = errno;
        problem = "cannot be read (" + ErrnoText(error) + ")";
        return error == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    }
    struct stat info {};
    // Asks about the descriptor, not the path again, so the file judged is the one read even if
    // the name is given to another meanwhile.
    if (::fstat(fd, &info) != 0) {
        problem = "cannot be read (" + ErrnoText(errno) + ")";
        ::close(fd);
        return FileRead::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = NotRegular(info.st_mode);
        ::close(fd);
        return FileRead::NotRegular;
    }
    // Serves both the early check and the read loop. It closes fd and drops what was read so far,
    // so its callers must return straight away.
    auto tooLarge = [&] {
        problem = "is larger than " + SizeText(maxBytes);
        text.clear();
        ::close(fd);
        return FileRead::TooLarge;
    };
    // Refuses on the reported size before any memory is reserved, which also keeps the reserve
    // below within the limit.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return tooLarge();
    text.reserve(static_cast<size_t>(info.st_size));
    // Read to the end, not to the size the file had: it may grow meanwhile, but never past the limit.
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) {
            problem = "cannot be read (" + ErrnoText(errno) + ")";
            text.clear();
            ::close(fd);
            return FileRead::Unreadable;
        }
        if (got == 0) break;
        // Tested before the append, so text never outgrows the limit: with maxBytes 10 and 8 bytes
        // held, 2 more pass and 3 more are refused.
        if (text.size() + static_cast<size_t>(got) > maxBytes) return tooLarge();
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return FileRead::Ok;
}

FileRead CheckRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& problem) {
    struct stat info {};
    // stat follows links, so a link to a regular file is judged by its target, and one that leads
    // nowhere counts as Missing.
    if (::stat(file.c_str(), &info) != 0) {
        const int error = errno;
        problem = "cannot be read (" + ErrnoText(error) + ")";
        return error == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = NotRegular(info.st_mode);
        return FileRead::NotRegular;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        problem = "is larger than " + SizeText(maxBytes);
        return FileRead::TooLarge;
    }
    return FileRead::Ok;
}

bool MayReplace(const std::filesystem::path& path, std::string& problem) {
    struct stat info {};
    // lstat looks at the name itself, because a rename replaces a link and not what it points to.
    // The target gets its own look below.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        problem = "cannot be looked at (" + ErrnoText(errno) + ")";
        return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0) return errno == ENOENT;  // a link to nothing
        if (S_ISREG(target.st_mode)) return true;
        problem = "is a link to something that is not a regular file (" + KindOf(target.st_mode) + ")";
        return false;
    }
    problem = NotRegular(info.st_mode);
    return false;
}

int OpenInPlace(const std::filesystem::path& file, std::string& error) {
    // O_TRUNC drops the old contents at the open, before the first write. The mode matters only
    // for a file created here, less the umask.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A FIFO that no one reads gives ENXIO: say so in the player's words.
        error = errno == ENXIO ? "nothing reads from it" : ErrnoText(errno);
        return -1;
    }
    // Opened: now let a pipe that is read from take its time, as a plain write would.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool WriteFileInPlace(const std::filesystem::path& file, const std::string& text, std::string& error) {
    const int fd = OpenInPlace(file, error);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        // A write may take fewer bytes than asked, so each goes on from done: if 6 of 10 are
        // taken, the next starts at offset 6 and asks for 4. Empty text skips the loop and leaves
        // an empty file.
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write of 0 bytes sets no errno, so ENOSPC stands in for it; retrying instead could
            // loop without progress.
            error = ErrnoText(wrote < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    // Some file systems report a failed write only at close, so success is told only after it.
    if (::close(fd) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    return true;
}

}  // namespace fm
