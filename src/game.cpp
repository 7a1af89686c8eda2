// The game's own library; its pieces live in the folders beside this file.
namespace fm {
int GameLibraryLinked() {
    return 1;
}
}  // namespace fm
