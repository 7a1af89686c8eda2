// A test of the program in a real window: the virtual display (the test is skipped without one) and a
// folder of the test's own for what the program writes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "xvfb.h"

namespace fm::test {

class InAWindow : public ::testing::Test {
  protected:
    TempDir dir;
    std::string display_;

    void SetUp() override {
        auto& d = VirtualDisplay::Get();
        if (!d.ok()) GTEST_SKIP() << d.problem();
        display_ = d.name();
    }
    std::string At(const std::string& name) const { return (dir.path / name).string(); }
    nlohmann::json Json(const std::string& name) const {
        std::ifstream in(dir.path / name);
        EXPECT_TRUE(in) << name << " was not written";
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
};

}  // namespace fm::test
