// Where F12's screenshots and F9's recordings go: a folder of the game's own in the user's pictures
// folder, never the folder the game happens to be started in.
#pragma once

#include <filesystem>
#include <string>

// The part of the environment that says where the user's folders are.
struct UserFolders {
    std::string pictures;  // $XDG_PICTURES_DIR
    std::string config;    // $XDG_CONFIG_HOME, where user-dirs.dirs names the pictures folder
    std::string home;      // $HOME

    static UserFolders FromEnvironment();
};

// <pictures>/forward-march: the pictures folder from $XDG_PICTURES_DIR, else from the desktop's own
// user-dirs.dirs (a Russian desktop calls it ~/Изображения), else ~/Pictures; the current folder when
// not even the home folder is known.
std::filesystem::path CaptureFolder(const UserFolders& user);
