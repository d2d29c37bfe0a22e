// Makes the picture atlas of the browser build: every emoji the art catalogue uses, rendered from
// Noto Color Emoji the way the window build renders it, packed into one PNG, with a JSON index of
// where each one is. Browsers draw emoji with their own fonts, different on every phone (and not
// at all in Chromium on Linux); the atlas makes every phone show the window's pictures.
//
//   kavro_emoji_atlas ASSET_ROOT OUT.webp OUT.json [HALVINGS] [QUALITY] [ICON_DIR]
//
// With ICON_DIR it also writes the installed game's icons there (icon-192.png, icon-512.png): the
// burger, the restaurant's dish, on the game's orange, within the middle that every phone's icon
// mask keeps.
//
// HALVINGS (default 1): how many times each picture is halved from the font's 136 x 128.
// The picture is a WebP (lossy colour at QUALITY, default 82, alpha kept exactly): a PNG of the
// same pictures is five to ten times larger, and the atlas is most of a first visit's download.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <webp/encode.h>

#include <algorithm>
#include <filesystem>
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

// Lossy colour and alpha, the encoder's slowest and smallest method.
bool writeWebp(SDL_Surface* rgba, int quality, const std::string& path, std::string& err) {
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        err = "the WebP encoder does not match its header";
        return false;
    }
    config.quality = static_cast<float>(quality);
    config.alpha_quality = quality;
    config.method = 6;
    picture.use_argb = 1;
    picture.width = rgba->w;
    picture.height = rgba->h;
    WebPMemoryWriter bytes;
    WebPMemoryWriterInit(&bytes);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &bytes;
    const bool encoded = WebPPictureImportRGBA(&picture, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch) &&
                         WebPEncode(&config, &picture);
    if (!encoded) err = "the WebP encoder failed on the " + std::to_string(rgba->w) + " x " + std::to_string(rgba->h) +
                        " atlas (error " + std::to_string(picture.error_code) + ")";
    WebPPictureFree(&picture);
    if (encoded) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.mem), static_cast<std::streamsize>(bytes.size));
        if (!out) err = "cannot write " + path;
    }
    WebPMemoryWriterClear(&bytes);
    return err.empty();
}

// The icon: the emoji, scaled smoothly to 60% of the side, on an opaque square.
bool writeIcon(TTF_Font* font, const std::string& emoji, int side, const std::string& path, std::string& err) {
    SDL_Surface* picture = kv::sdl::renderEmoji(font, emoji);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* scaled = nullptr;
    bool ok = picture && icon;
    if (ok) {
        SDL_FillRect(icon, nullptr, SDL_MapRGB(icon->format, 0xf5, 0xb3, 0x35));
        const int h = side * 6 / 10, w = h * picture->w / picture->h;
        scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect to{(side - w) / 2, (side - h) / 2, w, h};
        ok = scaled && SDL_SoftStretchLinear(picture, nullptr, scaled, nullptr) == 0 &&
             SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND) == 0 && SDL_BlitSurface(scaled, nullptr, icon, &to) == 0 &&
             IMG_SavePNG(icon, path.c_str()) == 0;
    }
    if (!ok) err = "cannot make the icon " + path + ": " + SDL_GetError();
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(icon);
    SDL_FreeSurface(picture);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 7)
        return fail("usage: kavro_emoji_atlas ASSET_ROOT OUT.webp OUT.json [HALVINGS] [QUALITY] [ICON_DIR]");
    const std::string root = argv[1], picturePath = argv[2], jsonPath = argv[3];
    const int halvings = argc >= 5 ? std::atoi(argv[4]) : 1;
    if (halvings < 0 || halvings > 3) return fail("HALVINGS must be 0 to 3");
    const int quality = argc >= 6 ? std::atoi(argv[5]) : 82;
    if (quality < 1 || quality > 100) return fail("QUALITY must be 1 to 100");

    // Every emoji the game draws: the shared looks and the game's kitchens' own (art/kitchens/). This
    // tool links no kitchen, so it takes the folder where the kitchens keep their files.
    std::vector<std::string> kitchenFiles;
    std::error_code listed;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/art/kitchens", listed))
        if (entry.path().extension() == ".json") kitchenFiles.push_back("art/kitchens/" + entry.path().filename().string());
    if (listed) return fail(root + "/art/kitchens: " + listed.message());
    std::sort(kitchenFiles.begin(), kitchenFiles.end());
    kv::ArtCatalogue catalogue;
    std::string err;
    if (!catalogue.loadWithKitchens(root, kitchenFiles, err)) return fail(err);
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
    // Bytes in memory order R, G, B, A, as the encoder reads them.
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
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
    if (!writeWebp(atlas, quality, picturePath, err)) return fail(err);
    std::ofstream out(jsonPath);
    out << kv::Json{{"emoji", index}}.dump() << '\n';
    if (!out) return fail("cannot write " + jsonPath);
    std::printf("kavro_emoji_atlas: %zu emoji, %d x %d pixels\n", placed.size(), width, height);
    SDL_FreeSurface(atlas);
    if (argc == 7)
        for (int side : {192, 512})
            if (!writeIcon(font, "🍔", side, std::string(argv[6]) + "/icon-" + std::to_string(side) + ".png", err))
                return fail(err);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
