// "Loader": the start-up scene. GameManager with the pop-up panel and the black transition image, the
// sound manager with its sources and clips, the advert driver, and the loading screen.
#include "ads/admob.h"
#include "audio/sound_files.h"
#include "audio/sound_manager.h"
#include "content/scenes.h"
#include "content/ui_build.h"
#include "core/back_key.h"
#include "core/game_manager.h"
#include "core/screen_info.h"
#include "core/screen_loader.h"
#include "core/texts.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace fm {

namespace {

// The pop-up panel: a dimmed backdrop that keeps presses from the scene below, the panel with its text
// and the close control. Hidden until ShowInfo.
ScreenInfo& BuildScreenInfo(SceneObject& overlay) {
    SceneObject& root = UIFill("screenInfo", overlay);
    AddImage(root, "UI/White", Color{0, 0, 0, 0.55f});
    auto& info = root.AddComponent<ScreenInfo>();
    TakeBack(root, info, &ScreenInfo::Close);

    SceneObject& panel = UIElement("Panel", root, {.size = {760, 460}});
    AddImage(panel, "UI/PanelSmall");
    SceneObject& icon =
        UIElement("Icon", panel, {.anchor = {0.5f, 1.0f}, .size = {60, 60}, .offset = {0, -46}});
    AddImage(icon, "UI/IconStar").preserveAspect = true;

    info.myTxt = Caption(panel, {.name = "myTxt",
                                 .size = {620, 280},
                                 .offset = {0, -40},
                                 .font = 42,
                                 .color = palette::kInk,
                                 .bold = false,
                                 .outline = false});

    SceneObject& close = Control(panel,
                                 {.name = "ScreenInfo.Close",
                                  .anchor = {1.0f, 1.0f},
                                  .size = {84, 84},
                                  .offset = {-50, -46},
                                  .sprite = "UI/BtnClose"},
                                 info, &ScreenInfo::Close);
    close.GetComponent<Image>()->preserveAspect = true;
    root.SetActive(false);
    return info;
}

GameManager& BuildGameManager() {
    // Drawn above every scene's canvas; it survives the loads with GameManager.
    SceneObject& root = CanvasRoot("GameManager", kOverlaySortOrder);
    auto& gm = root.AddComponent<GameManager>();
    root.AddComponent<BackKey>();  // Esc and the back key, in every scene
    gm.screenInfo = BuildScreenInfo(root);

    // Last child: over the pop-up too. Transparent at first, so the first fade starts from clear; a
    // transparent image never catches presses.
    SceneObject& black = UIFill("blackScreen", root);
    gm.blackScreen = AddImage(black, "", Color{0, 0, 0, 0});
    black.SetActive(false);
    return gm;
}

void BuildSoundManager(const GameManager& gm) {
    Engine& engine = Engine::Current();
    SceneObject& root = engine.CreateObject("SoundManager");
    auto& sm = root.AddComponent<SoundManager>();
    auto source = [&](const char* name) -> AudioSource& {
        return engine.CreateObject(name, &root).AddComponent<AudioSource>();
    };
    AudioSource& music = source("musicSource");
    music.loop = true;
    sm.musicSource = music;
    sm.channel_1 = source("channel_1");
    sm.channel_2 = source("channel_2");
    sm.channel_3 = source("channel_3");
    sm.channel_4 = source("channel_4");
    sm.super_channel = source("super_channel");
    for (const char* clip : kSoundFiles) sm.audioArr.push_back(Resources::LoadClip(clip));
    sm.fadeInTo = &gm.musVolume;
}

void BuildLoadingScreen() {
    // GameManager takes the device's language only in its first step: the screen speaks it already.
    const std::string language = LanguageForDevice();
    SceneObject& root = CanvasRoot("ScreenLoader", 0);
    auto& loader = root.AddComponent<ScreenLoader>();

    AddImage(UIFill("Background", root), "Loader/Background");
    SceneObject& emblem = UIElement("Emblem", root, {.size = {360, 360}, .offset = {0, 150}});
    AddImage(emblem, "Loader/Emblem").preserveAspect = true;

    Caption(root, {.name = "Title",
                   .text = Tr("loader.title", language),
                   .size = {1600, 150},
                   .offset = {0, -110},
                   .font = 120});
    Caption(root, {.name = "Loading",
                   .text = Tr("loader.loading", language),
                   .anchor = {0.5f, 0.0f},
                   .size = {900, 60},
                   .offset = {0, 250},
                   .bold = false});

    auto& slider =
        AddSlider(UIElement("slider", root, {.anchor = {0.5f, 0.0f}, .size = {800, 40}, .offset = {0, 180}}));
    slider.interactable = false;  // it shows progress; the player does not drag it
    loader.slider = slider;
}

}  // namespace

void BuildLoaderScene() {
    BuildSoundManager(BuildGameManager());
    // The advert driver starts loading its first advert while the game loads.
    Engine::Current().CreateObject("Admob").AddComponent<Admob>();
    BuildLoadingScreen();
}

}  // namespace fm
