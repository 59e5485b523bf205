// Renders the program's SVG icon to a PNG of a given size, for the desktop's
// icon theme: render-icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render-icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "render-icon: size must be 16 to 1024 pixels, not '%s'\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "render-icon: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* image = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!image) {
        std::fprintf(stderr, "render-icon: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int saved = IMG_SavePNG(image, argv[3]);
    SDL_FreeSurface(image);
    if (saved != 0) {
        std::fprintf(stderr, "render-icon: %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
