// fm_iconraster: draws an SVG into a square PNG of a given size, for the desktop icons of the installed
// game. The same SVG renderer draws the game's sprites, so the icon looks as the emblem does in the game.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fm_iconraster IN.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "fm_iconraster: a size of 1 to 4096 pixels, not \"%s\"\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!picture || picture->w != size || picture->h != size) {
        std::fprintf(stderr, "fm_iconraster: %s: %s\n", argv[1],
                     picture ? "the picture is not square" : SDL_GetError());
        return 1;
    }
    const std::string part = std::string(argv[3]) + ".part";
    const bool ok = IMG_SavePNG(picture, part.c_str()) == 0 && std::rename(part.c_str(), argv[3]) == 0;
    SDL_FreeSurface(picture);
    if (!ok) {
        std::fprintf(stderr, "fm_iconraster: cannot write %s: %s\n", argv[3], SDL_GetError());
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
