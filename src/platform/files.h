// Reading and replacing the files a player or a script can name (--prefs, --script, --assets, content):
// nothing here blocks on a FIFO, reads a device without end, or renames a file over a device.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace fm {

enum class FileRead {
    Ok,
    Missing,     // nothing is there
    NotRegular,  // a folder, FIFO, device or socket (or a link to one)
    TooLarge,    // more than the reader's limit
    Unreadable,  // the system refused (no permission, an I/O error)
};

// Reads the whole of `file` (a regular file, or a link to one) if it holds at most `maxBytes`. Opening
// never blocks and nothing but a regular file is read: /dev/zero would never end, a FIFO with no writer
// would hold the game forever. Unless Ok, `problem` says why as a phrase that follows the file's name:
// "is not a regular file (a FIFO)", "is larger than 4 MB", "cannot be read (Permission denied)".
FileRead ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                         std::string& problem);

// The same test without reading, for files a library opens itself (a sound, a font): Ok when `file`
// is a regular file of at most `maxBytes`, or else why not.
FileRead CheckRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& problem);

// True when a new file may take `path`'s name by a rename: nothing is there, a regular file, or a
// symbolic link to a regular file or to nothing. Renaming over a device node or a FIFO would replace
// it (as root, /dev/null itself); then false, with `problem` such as "is not a regular file (a FIFO)".
bool MayReplace(const std::filesystem::path& path, std::string& problem);

// Writes `text` to `file` in place, creating or truncating it; a terminal or a pipe the user named
// (/dev/stdout) takes it as well. Opening never blocks: a FIFO with no reader is an error.
bool WriteFileInPlace(const std::filesystem::path& file, const std::string& text, std::string& error);
// Opens `file` so, for writes that follow (a recording as the run goes): a descriptor, or -1 with `error`.
int OpenInPlace(const std::filesystem::path& file, std::string& error);

// "4 MB", "512 bytes": a limit as messages give it.
std::string SizeText(size_t bytes);

}  // namespace fm
