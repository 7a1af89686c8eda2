// The sound manager of "Loader": its clip list, channels in turn, the hooks' throttle and the music fades.
#include <set>

#include "game_fixture.h"

namespace {

// At the map after start-up, the menu music faded in.
struct AtMap : ::testing::Test {
    fm::PreferencesStore store;
    Game game{store};
    void SetUp() override {
        game.StartToMap();
        game.Frames(20);  // the map's fade-in is over
    }
    SoundManager& sm() { return game.sm(); }
    int plays() { return game.backend.silentAudio().plays(); }
};

TEST_F(AtMap, TheClipListHoldsEverySoundInIdOrder) {
    ASSERT_EQ(sm().audioArr.size(), 24u);
    for (const auto& clip : sm().audioArr) ASSERT_NE(clip, nullptr) << "a clip is missing";
    EXPECT_EQ(sm().audioArr[0]->name, "00_menu_music.wav");
    EXPECT_EQ(sm().audioArr[3]->name, "03_click.wav");
    EXPECT_EQ(sm().audioArr[13]->name, "13_machine_gun_away.wav");
    EXPECT_EQ(sm().audioArr[20]->name, "20_enemy_mg_3.wav");
    EXPECT_EQ(sm().audioArr[21]->name, "21_mission_won.wav");
    EXPECT_EQ(sm().audioArr[23]->name, "23_mission_left.wav");
    EXPECT_TRUE(sm().musicSource->loop);
}

// The names of the ids are made from the list of clips: each is the id the game's documents give it.
TEST(SoundNames, EachNamesItsIdAndItsClip) {
    struct Case {
        Sound sound;
        int id;
        const char* file;
    };
    for (const Case c :
         {Case{Sound::MenuMusic, 0, "00_menu_music.wav"}, Case{Sound::BattleMusic, 1, "01_battle_music.wav"},
          Case{Sound::KnifeThrow, 2, "02_knife_throw.wav"}, Case{Sound::Click, 3, "03_click.wav"},
          Case{Sound::Pistol0, 4, "04_pistol_0.wav"}, Case{Sound::DeathCry2, 9, "09_death_cry_2.wav"},
          Case{Sound::Explosion, 12, "12_explosion.wav"},
          Case{Sound::EnemyMachineGun3, 20, "20_enemy_mg_3.wav"}}) {
        EXPECT_EQ(SoundId(c.sound), c.id) << c.file;
        EXPECT_STREQ(kSoundFiles[static_cast<size_t>(c.id)], c.file);
    }
}

TEST_F(AtMap, OrdinaryChannelsAreUsedStrictlyInTurn) {
    const int first = sm().id;
    ASSERT_EQ(first, 1);
    const int clips[] = {4, 5, 6, 7, 11};
    for (int clip : clips) sm().PlaySound(clip);
    EXPECT_EQ(game.ClipOn(sm().channel_2), "05_pistol_1.wav");
    EXPECT_EQ(game.ClipOn(sm().channel_3), "06_pistol_2.wav");
    EXPECT_EQ(game.ClipOn(sm().channel_4), "07_pistol_3.wav");
    // The fifth cuts off the first, still playing or not.
    EXPECT_EQ(game.ClipOn(sm().channel_1), "11_rifle.wav");
    EXPECT_TRUE(sm().channel_1->IsPlaying());
    EXPECT_EQ(sm().id, 2);
    // The priority channel stands apart.
    sm().PlaySuperSound(12);
    EXPECT_EQ(game.ClipOn(sm().super_channel), "12_explosion.wav");
    EXPECT_EQ(sm().id, 2);
}

TEST_F(AtMap, EachHookSoundsAtMostOncePerTwentiethOfASecond) {
    struct Hook {
        const char* name;
        void (SoundManager::*call)();
        int slot;
        const char* clip;
    } hooks[] = {
        {"Gun_1", &SoundManager::Gun_1, 1, "04_pistol_0.wav"},
        {"Gun_2", &SoundManager::Gun_2, 2, "05_pistol_1.wav"},
        {"Gun_3", &SoundManager::Gun_3, 3, "06_pistol_2.wav"},
        {"Gun_4", &SoundManager::Gun_4, 4, "07_pistol_3.wav"},
        {"Rifle_1", &SoundManager::Rifle_1, 5, "11_rifle.wav"},
        {"Explosion_2", &SoundManager::Explosion_2, 6, "12_explosion.wav"},
        {"MachineGun_1", &SoundManager::MachineGun_1, 7, "18_enemy_mg_1.wav"},
        {"MachineGun_2", &SoundManager::MachineGun_2, 8, "19_enemy_mg_2.wav"},
        {"MachineGun_3", &SoundManager::MachineGun_3, 9, "20_enemy_mg_3.wav"},
    };
    for (const auto& h : hooks) {
        SCOPED_TRACE(h.name);
        sm().InitLevel();
        sm().id = 1;
        const int before = plays();
        (sm().*h.call)();
        (sm().*h.call)();  // a second enemy of the same kind in the same frame
        EXPECT_EQ(plays(), before + 1);
        EXPECT_EQ(game.ClipOn(sm().channel_1), h.clip);
        EXPECT_FLOAT_EQ(sm().timeArr[h.slot], game.now() + 0.05f);
        game.Frames(2);  // 0.033 s later: still held back
        (sm().*h.call)();
        EXPECT_EQ(plays(), before + 1);
        game.Frames(2);  // 0.067 s after the first
        (sm().*h.call)();
        EXPECT_EQ(plays(), before + 2);
    }
}

TEST_F(AtMap, DifferentHooksDoNotHoldEachOtherBack) {
    sm().InitLevel();
    const int before = plays();
    sm().Gun_2();
    sm().Gun_3();
    sm().DieMan();
    sm().DieMan();
    EXPECT_EQ(plays(), before + 3);
    const std::string cry = game.ClipOn(sm().channel_3);
    EXPECT_TRUE(cry == "08_death_cry_1.wav" || cry == "09_death_cry_2.wav") << cry;
}

TEST_F(AtMap, DeathCriesPickBothClips) {
    std::set<std::string> heard;
    sm().InitLevel();
    for (int i = 0; i < 40; ++i) {
        sm().DieMan();
        heard.insert(game.ClipOn(sm().channel_1));
        heard.insert(game.ClipOn(sm().channel_2));
        heard.insert(game.ClipOn(sm().channel_3));
        heard.insert(game.ClipOn(sm().channel_4));
        game.Frames(4);
    }
    heard.erase("");
    EXPECT_EQ(heard, (std::set<std::string>{"08_death_cry_1.wav", "09_death_cry_2.wav"}));
}

TEST_F(AtMap, InitLevelGivesEveryHookAFreshStart) {
    sm().InitLevel();
    sm().Gun_2();
    sm().InitLevel();
    EXPECT_EQ(sm().timeArr, std::vector<float>(10, 0.0f));
    const int before = plays();
    sm().Gun_2();
    EXPECT_EQ(plays(), before + 1);
}

// Both fades step by the physics step's length once a frame: +3 x 0.02 in, -1.2 x 0.02 out.
TEST_F(AtMap, FadesStepByThePhysicsStepOnceAFrame) {
    fm::AudioSource& music = *sm().musicSource;
    game.gm().musVolume = 0.5f;
    sm().PlayMusic(1);
    EXPECT_EQ(game.ClipOn(sm().musicSource), "01_battle_music.wav");
    std::vector<float> in{music.volume()};
    for (int i = 0; i < 15; ++i) {
        game.Frames(1);
        in.push_back(music.volume());
    }
    EXPECT_NEAR(in[0], 0.06f, 1e-6f) << "the first step comes with the call";
    for (size_t i = 1; i < in.size() && in[i - 1] < 0.5f; ++i) {
        EXPECT_NEAR(in[i] - in[i - 1], 0.06f, 1e-5f) << i;
    }
    // The last step is not trimmed: it may end up to one step above the setting, then stays.
    EXPECT_GE(in.back(), 0.5f);
    EXPECT_LT(in.back(), 0.5f + 0.06f);
    EXPECT_EQ(in.back(), in[in.size() - 2]);

    sm().Init_FadeOut();
    std::vector<float> out{music.volume()};
    for (int i = 0; i < 30; ++i) {
        game.Frames(1);
        out.push_back(music.volume());
    }
    for (size_t i = 1; i < out.size() && out[i] > 0; ++i) {
        EXPECT_NEAR(out[i - 1] - out[i], 0.024f, 1e-5f) << i;
    }
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_TRUE(music.IsPlaying()) << "faded out, not stopped";
}

TEST_F(AtMap, AMusicVolumeOfZeroStaysSilent) {
    game.gm().musVolume = 0.0f;
    sm().PlayMusic(0);
    game.Frames(5);
    EXPECT_EQ(sm().musicSource->volume(), 0.0f);
    EXPECT_TRUE(sm().musicSource->IsPlaying());
}

TEST_F(AtMap, FadeOutWithoutMusicDoesNothing) {
    sm().StopMusic();
    const float volume = sm().musicSource->volume();
    sm().Init_FadeOut();
    game.Frames(5);
    EXPECT_EQ(sm().musicSource->volume(), volume);
}

}  // namespace
