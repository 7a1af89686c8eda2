// Pictures made for the drawing tests, and a frame built of them, shared by the off-screen tests and the
// real-window ones.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "temp_dir.h"

namespace fm::test {

// Pictures made for the tests: left half red and right half blue; top half green and bottom half yellow.
// Written once per run into a folder that goes when the run ends.
inline std::filesystem::path TestArt() {
    static const TempDir folder("fm_draw_art");
    static const std::filesystem::path dir = [] {
        const std::filesystem::path d = folder.path;
        std::filesystem::create_directories(d / "T");
        auto svg = [&](const char* name, const char* body) {
            std::ofstream(d / "T" / name)
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100px\" height=\"100px\" "
                   "viewBox=\"0 0 100 100\">"
                << body << "</svg>\n";
        };
        svg("Half.svg",
            "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#FF0000\"/>"
            "<rect x=\"50\" y=\"0\" width=\"50\" height=\"100\" fill=\"#0000FF\"/>");
        svg("Top.svg",
            "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#00FF00\"/>"
            "<rect x=\"0\" y=\"50\" width=\"100\" height=\"50\" fill=\"#FFFF00\"/>");
        svg("White.svg", "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#FFFFFF\"/>");
        // Eight pixels of white: a plain colour stretched over whatever it covers.
        std::ofstream(d / "T" / "Dot.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8px\" "
                                              "height=\"8px\" viewBox=\"0 0 8 8\"><rect x=\"0\" y=\"0\" "
                                              "width=\"8\" height=\"8\" fill=\"#FFFFFF\"/></svg>\n";
        // Backdrop layers, each wider than high: a sky in bands, opaque all over; hills, clear above a
        // wavy crest and opaque below it; a few props low on the left and one tall on the right, clear
        // between; a ground strip, soft at its crest.
        auto wide = [&](const char* name, int w, int h, const char* body) {
            std::ofstream(d / "T" / name)
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "px\" height=\"" << h
                << "px\" viewBox=\"0 0 " << w << " " << h << "\">" << body << "</svg>\n";
        };
        wide("Sky.svg", 800, 400,
             "<rect x=\"0\" y=\"0\" width=\"800\" height=\"150\" fill=\"#7FB2D6\"/>"
             "<rect x=\"0\" y=\"150\" width=\"800\" height=\"150\" fill=\"#B9D7E4\"/>"
             "<rect x=\"0\" y=\"300\" width=\"800\" height=\"100\" fill=\"#EADFC0\"/>"
             "<circle cx=\"600\" cy=\"90\" r=\"40\" fill=\"#FFF4C0\"/>");
        wide("Hills.svg", 800, 300,
             "<path d=\"M0 300 L0 120 Q100 40 200 110 T400 100 T600 130 T800 120 L800 300 Z\" "
             "fill=\"#88A18C\"/><rect x=\"0\" y=\"220\" width=\"800\" height=\"80\" fill=\"#6E8A5A\"/>");
        wide("Props.svg", 800, 300,
             "<rect x=\"40\" y=\"240\" width=\"160\" height=\"60\" fill=\"#8A6A48\"/>"
             "<circle cx=\"300\" cy=\"270\" r=\"30\" fill=\"#5A7040\"/>"
             "<rect x=\"690\" y=\"10\" width=\"24\" height=\"290\" fill=\"#3C3C44\"/>");
        wide("Ground.svg", 400, 200,
             "<rect x=\"0\" y=\"20\" width=\"400\" height=\"180\" fill=\"#4E3420\"/>"
             "<path d=\"M0 24 Q100 0 200 24 T400 24 L400 40 L0 40 Z\" fill=\"#6FA04A\" opacity=\"0.8\"/>"
             "<circle cx=\"120\" cy=\"120\" r=\"18\" fill=\"#8C8C8C\"/>");
        // A button: a rounded plate, opaque inside its soft corners, with a mark on it.
        svg("Button.svg",
            "<rect x=\"2\" y=\"2\" width=\"96\" height=\"96\" rx=\"18\" fill=\"#4F6B3A\"/>"
            "<rect x=\"30\" y=\"30\" width=\"40\" height=\"40\" fill=\"#F0E6C8\"/>");
        // Rings and a diagonal: every edge of it is soft, so filtering at its borders shows.
        svg("Target.svg",
            "<circle cx=\"50\" cy=\"50\" r=\"46\" fill=\"#C83C28\"/>"
            "<circle cx=\"50\" cy=\"50\" r=\"30\" fill=\"#F0E6C8\"/>"
            "<path d=\"M0 100 L100 0 L100 12 L12 100 Z\" fill=\"#285A32\"/>");
        return d;
    }();
    return dir;
}

// A battlefield in small: a sky, hills, props and a ground strip repeating sideways at their own
// offsets, figures turned, mirrored and tinted before them, a line, and over them buttons, a clear panel,
// an opaque one and a text.
inline void BuildBackdropFrame(Engine& engine, SceneObject& canvas, float scroll) {
    struct Layer {
        const char* sprite;
        Vec3 at;
        Vec2 size;
        float repeats, share;  // across the layer, and of `scroll` its offset moves
    };
    for (const Layer& l : {Layer{"T/Sky", {0, 0.4f, 40}, {7.2f, 3.2f}, 1.3f, 0},
                           Layer{"T/Hills", {0, -0.2f, 30}, {7, 2.2f}, 1.7f, 0.3f},
                           Layer{"T/Props", {0, -0.5f, 20}, {7, 1.9f}, 1.2f, 0.6f},
                           Layer{"T/Ground", {0, -1.35f, 10}, {7, 1.1f}, 3.6f, 1}}) {
        auto& o = engine.CreateObject(l.sprite);
        o.SetPosition(l.at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(l.sprite);
        r.size = l.size;
        r.material.textureScale = {l.repeats, 1};
        r.material.textureOffset = {scroll * l.share, 0};
    }
    const char* figures[] = {"T/Target", "T/Half", "T/Top", "T/Button"};
    for (int i = 0; i < 4; ++i) {
        auto& o = engine.CreateObject(figures[i]);
        o.SetPosition({-2.2f + 1.4f * i, -0.7f + 0.1f * (i % 2), -4.0f - i});
        o.SetLocalScale({0.7f, 0.8f, 1});
        o.SetLocalEulerAngles({0, i == 1 ? 180.0f : 0.0f, i == 0 ? 30.0f : 0.0f});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(figures[i]);
        if (i == 2) r.color = Color{0.9f, 0.5f, 0.4f, 0.7f};
    }
    auto& lineObj = engine.CreateObject("Line");
    lineObj.SetPosition({0, 0, -6});
    auto& line = lineObj.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {-2.5f, -0.4f, 0});
    line.SetPosition(1, {2.5f, 0.3f, 0});
    line.startWidth = line.endWidth = 0.06f;
    line.startColor = line.endColor = Color::Rgb(0xFFE000);
    auto add = [&](Vec2 at, Vec2 size) -> SceneObject& {
        auto& o = engine.CreateObject("Element", &canvas);
        auto& r = o.AddComponent<UIRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.size = size;
        o.SetLocalPosition({at.x, at.y, 0});
        return o;
    };
    for (int i = 0; i < 3; ++i)
        add({40 + 340.0f * i, 30}, {300, 300}).AddComponent<Image>().sprite =
            Resources::LoadSprite("T/Button");
    add({1100, 40}, {700, 260}).AddComponent<Image>().color = Color{0.1f, 0.1f, 0.1f, 0.6f};
    add({1400, 700}, {500, 340}).AddComponent<Image>().color = Color::Rgb(0x30506A);
    auto& caption = add({1420, 760}, {460, 200}).AddComponent<UIText>();
    caption.text = "Wave 3";
    caption.fontSize = 80;
    caption.bold = true;
}

// Pixels (ARGB8888, `w` a row) of two frames that differ by more than `tolerance` in a channel, and the
// first of them.
inline int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w,
                           int tolerance, int& firstX, int& firstY) {
    int differ = 0;
    firstX = firstY = -1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        bool same = true;
        for (int shift : {0, 8, 16})
            if (std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)) > tolerance) same = false;
        if (same) continue;
        if (differ++ == 0) {
            firstX = static_cast<int>(i % w);
            firstY = static_cast<int>(i / w);
        }
    }
    return differ;
}

}  // namespace fm::test
