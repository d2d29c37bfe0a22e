// Makes the picture atlas of the browser build: every emoji the art catalogue uses, rendered from
// Noto Color Emoji the way the window build renders it, packed into one PNG, with a JSON index of
// where each one is. Browsers draw emoji with their own fonts, different on every phone (and not
// at all in Chromium on Linux); the atlas makes every phone show the window's pictures.
//
//   kavro_emoji_atlas ASSET_ROOT OUT.png OUT.json [HALVINGS]
//
// HALVINGS (default 1): how many times each picture is halved from the font's 136 x 128.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/art_catalogue.h"
#include "platform/backends/sdl_art.h"
#include "platform/json.h"

namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kGap = 2;  // transparent pixels between pictures, so filtering does not bleed

struct Placed {
    std::string emoji;
    SDL_Surface* picture;
    int x = 0, y = 0;
};

int fail(const std::string& what) {
    std::fprintf(stderr, "kavro_emoji_atlas: %s\n", what.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) return fail("usage: kavro_emoji_atlas ASSET_ROOT OUT.png OUT.json [HALVINGS]");
    const std::string root = argv[1], pngPath = argv[2], jsonPath = argv[3];
    const int halvings = argc == 5 ? std::atoi(argv[4]) : 1;
    if (halvings < 0 || halvings > 3) return fail("HALVINGS must be 0 to 3");

    kv::ArtCatalogue catalogue;
    std::string err;
    if (!catalogue.load(root + "/art/looks.json", err)) return fail(err);
    std::set<std::string> wanted;
    for (const auto& [name, look] : catalogue.looks())
        for (const kv::LookPart& part : look.parts)
            if (part.kind == kv::LookPart::Kind::Emoji) wanted.insert(part.emoji);

    if (SDL_Init(0) != 0 || TTF_Init() != 0) return fail(std::string("cannot start SDL: ") + SDL_GetError());
    const std::string fontPath = kv::sdl::emojiFontPath();
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), kv::sdl::kEmojiPointSize);
    if (!font) return fail("cannot open the emoji font " + fontPath + ": " + TTF_GetError());

    std::vector<Placed> placed;
    int x = 0, y = 0, rowHeight = 0;
    for (const std::string& emoji : wanted) {
        if (!kv::sdl::emojiInFont(font, emoji, err)) return fail(err);
        SDL_Surface* s = kv::sdl::renderEmoji(font, emoji);
        if (!s) return fail("the emoji font cannot render \"" + emoji + "\"");
        for (int i = 0; i < halvings; ++i) {
            SDL_Surface* half = kv::sdl::halve(s);
            SDL_FreeSurface(s);
            if (!half) return fail("out of memory");
            s = half;
        }
        if (x + s->w > kAtlasWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({emoji, s, x, y});
        x += s->w + kGap;
        rowHeight = std::max(rowHeight, s->h);
    }
    const int height = y + rowHeight;
    const int width = y > 0 ? kAtlasWidth : x;
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!atlas) return fail(SDL_GetError());
    SDL_FillRect(atlas, nullptr, 0);
    kv::Json index = kv::Json::object();
    for (Placed& p : placed) {
        SDL_SetSurfaceBlendMode(p.picture, SDL_BLENDMODE_NONE);
        SDL_Rect dst{p.x, p.y, p.picture->w, p.picture->h};
        SDL_BlitSurface(p.picture, nullptr, atlas, &dst);
        index[p.emoji] = {p.x, p.y, p.picture->w, p.picture->h};
        SDL_FreeSurface(p.picture);
    }
    if (IMG_SavePNG(atlas, pngPath.c_str()) != 0) return fail("cannot write " + pngPath + ": " + IMG_GetError());
    std::ofstream out(jsonPath);
    out << kv::Json{{"emoji", index}}.dump() << '\n';
    if (!out) return fail("cannot write " + jsonPath);
    std::printf("kavro_emoji_atlas: %zu emoji, %d x %d pixels\n", placed.size(), width, height);
    SDL_FreeSurface(atlas);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
