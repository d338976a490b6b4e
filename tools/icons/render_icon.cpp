// regolith_render_icon: rasterises an SVG at an exact square size into a PNG, the way the game
// draws its sprites (SDL2_image's SVG renderer). Used at build time for the desktop icons.
//   regolith_render_icon <in.svg> <size> <out.png>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: regolith_render_icon <in.svg> <size> <out.png>\n");
        return 2;
    }
    char* end = nullptr;
    long size = std::strtol(argv[2], &end, 10);
    if (!end || *end != '\0' || size < 16 || size > 1024) {
        std::fprintf(stderr, "regolith_render_icon: size must be a whole number from 16 to 1024, not \"%s\"\n",
                     argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "regolith_render_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, static_cast<int>(size), static_cast<int>(size));
    SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "regolith_render_icon: %s is not a drawable SVG: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    int status = IMG_SavePNG(picture, argv[3]) == 0 ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "regolith_render_icon: cannot write %s: %s\n", argv[3], IMG_GetError());
    SDL_FreeSurface(picture);
    return status;
}
