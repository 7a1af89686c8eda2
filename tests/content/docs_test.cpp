// docs/missions.md stays true: every kind a mission may place, every field of it and how many a mission
// may place are written down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/mission.h"

namespace {

TEST(MissionDocs, EveryKindAndFieldIsWrittenDown) {
    std::ifstream in(std::filesystem::path(FM_ASSET_DIR) / ".." / "docs" / "missions.md");
    ASSERT_TRUE(in) << "docs/missions.md";
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();

    fm::ClearPlaceables();
    fm::RegisterPlaceableKinds();
    ASSERT_FALSE(fm::PlaceableNames().empty());
    for (const std::string& name : fm::PlaceableNames()) {
        const auto at = doc.find("### `" + name + "`");
        ASSERT_NE(at, std::string::npos) << "no section for " << name;
        const auto end = doc.find("\n### ", at + 1);
        const std::string section = doc.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const fm::PlaceableKind& kind = *fm::FindPlaceable(name);
        for (const fm::FieldSpec& f : kind.fields)
            EXPECT_NE(section.find("| `" + f.name + "` |"), std::string::npos) << name << "." << f.name;
        if (kind.role != fm::PlaceableRole::Hero) {
            EXPECT_NE(section.find("A mission places at most " + std::to_string(kind.most) + "."),
                      std::string::npos)
                << name << ": how many a mission may place";
        }
    }
    EXPECT_NE(doc.find("at most " + std::to_string(fm::Mission::kMostPlaced) + " enemies and props in all"),
              std::string::npos);
}

}  // namespace
