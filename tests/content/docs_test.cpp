// docs/missions.md stays true: every kind a mission may place, and every field of it, is written down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/mission.h"

namespace {

// The registered kinds are the source and the document is searched for them: each kind needs its
// own heading, and each of its fields a table row inside that section, so a field described only
// under another kind fails.
TEST(MissionDocs, EveryKindAndFieldIsWrittenDown) {
    std::ifstream in(std::filesystem::path(FM_ASSET_DIR) / ".." / "docs" / "missions.md");
    ASSERT_TRUE(in) << "docs/missions.md";
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();

    // Clearing first leaves just the kinds registered on the next line.
    fm::ClearPlaceables();
    fm::RegisterPlaceableKinds();
    // With no kinds the loop would pass without checking anything.
    ASSERT_FALSE(fm::PlaceableNames().empty());
    for (const std::string& name : fm::PlaceableNames()) {
        const auto at = doc.find("### `" + name + "`");
        ASSERT_NE(at, std::string::npos) << "no section for " << name;
        // The last section has no heading after it and runs to the end.
        const auto end = doc.find("\n### ", at + 1);
        const std::string section = doc.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (const fm::FieldSpec& f : fm::FindPlaceable(name)->fields)
            EXPECT_NE(section.find("| `" + f.name + "` |"), std::string::npos) << name << "." << f.name;
    }
}

}  // namespace
