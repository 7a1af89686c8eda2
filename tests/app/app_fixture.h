// The game's binary run headless in a folder of the test's own, as automation runs it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

struct Result {
    int code = -1;
    std::string err;
};

class App : public ::testing::Test {
  protected:
    TempDir scratch{"fm_app"};
    const std::filesystem::path& dir = scratch.path;

    std::string At(const std::string& name) const { return (dir / name).string(); }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    nlohmann::json Json(const std::string& name) const {
        std::ifstream in(dir / name);
        EXPECT_TRUE(in) << name << " was not written";
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }

    // Runs the game with `args` in this test's folder; its save goes there too unless the args name one
    // (`ownPrefs` false), and so do the player's folders of saves and pictures ($HOME, $XDG_DATA_HOME,
    // $XDG_CONFIG_HOME: "home").
    Result Run(std::vector<std::string> args, bool ownPrefs = true) const {
        std::string cmd = "cd '" + dir.string() + "' && HOME='" + At("home") + "' XDG_DATA_HOME='" +
                          At("home/data") + "' XDG_CONFIG_HOME='" + At("home/config") +
                          "' XDG_PICTURES_DIR= '" + FM_GAME_BINARY + "' --headless";
        if (ownPrefs) cmd += " --prefs '" + At("prefs.json") + "'";
        for (const auto& a : args) cmd += " '" + a + "'";
        cmd += " >'" + At("stdout.txt") + "' 2>'" + At("stderr.txt") + "'";
        const int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = Read("stderr.txt");
        return r;
    }
};
