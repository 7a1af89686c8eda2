// The game on the headless back end with every scene registered, and what its tests ask of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "audio/sound_manager.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui.h"
#include "temp_dir.h"

struct Game {
    fm::HeadlessBackend backend;
    fm::PreferencesStore& prefs;
    fm::Engine engine;

    explicit Game(fm::PreferencesStore& store, std::string language = "en")
        : backend({1920, 1080}, std::move(language)), prefs(store), engine(backend, store) {
        fm::RegisterScenes(engine);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    // Runs frames until `done` holds; false if it never did within `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.RunFrame();
        }
        return done();
    }
    float now() const { return static_cast<float>(engine.clock().time); }
    const std::string& scene() const { return engine.sceneName(); }

    // Start-up from "Loader" until the map is in and the black image has faded out.
    void StartToMap() {
        ASSERT_TRUE(engine.StartIn("Loader"));
        ASSERT_TRUE(RunUntil([&] { return scene() == "Map" && Settled(); })) << "never settled on the map";
    }
    // No transition under way: the black image is clear and the music has been started.
    bool Settled() const {
        const GameManager* gm = GameManager::instance;
        return gm && !TransitionShowing() && SoundManager::instance &&
               SoundManager::instance->musicSource->IsPlaying();
    }

    GameManager& gm() { return *GameManager::instance; }
    SoundManager& sm() { return *SoundManager::instance; }

    // What an ordinary channel or the music source last started.
    std::string ClipOn(const fm::Ref<fm::AudioSource>& source) {
        return backend.silentAudio().ClipOn(source->channel());
    }

    // A press and release over the centre of a shown UI object, as a finger would.
    void Tap(const std::string& name) {
        fm::SceneObject* o = engine.FindShown(name);
        ASSERT_NE(o, nullptr) << name;
        fm::Rect r;
        ASSERT_TRUE(fm::CanvasRectOf(*o, r)) << name;
        const fm::Vec2 at = fm::CanvasScreen(backend.ScreenSize()).ToScreen(r.Center());
        backend.PointerDown(at);
        engine.RunFrame();
        backend.PointerUp(at);
        engine.RunFrame();
    }
};
