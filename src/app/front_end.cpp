/*
 * Loads the drawing module that lies beside the running binary and hands out its table of
 * functions. The result of the first call, table or failure message, is kept in statics, so later
 * calls repeat it without another attempt.
 */
#include "app/front_end.h"

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#include <unistd.h>
#define KV_HAVE_DLOPEN 1
#endif

namespace kv {

namespace {

// The folder of the running binary (Linux: /proc/self/exe); empty when it cannot be told.
std::string binaryFolder() {
#ifdef KV_HAVE_DLOPEN
    char path[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string self(path, static_cast<size_t>(n));
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
#else
    return {};
#endif
}

}  // namespace

const FrontEnd* frontEnd(std::string& err) {
    static const FrontEnd* loaded = nullptr;
    static std::string failure;
    if (loaded) return loaded;
    if (!failure.empty()) {
        err = failure;
        return nullptr;
    }
#ifdef KV_HAVE_DLOPEN
    const std::string folder = binaryFolder();
    // The path always holds a slash, even with the "." fallback, so dlopen opens that file instead
    // of searching the library directories.
    const std::string file = (folder.empty() ? std::string(".") : folder) + "/" + kFrontEndModule;
    // Kept loaded for the rest of the run: its code draws every frame.
    if (void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (auto entry = reinterpret_cast<FrontEndEntry>(dlsym(module, kFrontEndEntry))) loaded = entry();
        if (!loaded) failure = "the front end " + file + " has no " + kFrontEndEntry;
    } else {
        const char* why = dlerror();
        failure = "no window or pictures in this build: cannot load " + file + ": " + (why ? why : "unknown error") +
                  " (built without SDL2?)";
    }
#else
    failure = "no window or pictures in this build: it has no front end";
#endif
    if (!loaded) err = failure;
    return loaded;
}

}  // namespace kv
