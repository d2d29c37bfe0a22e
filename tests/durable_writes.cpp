/*
 * Each call adds one to a shared atomic total before it is forwarded, so a call that fails is
 * counted too.
 */
#include "durable_writes.h"

#include <dlfcn.h>

#include <atomic>

namespace {
std::atomic<long> made{0};

template <typename Fn>
Fn real(const char* name) {
    // RTLD_NEXT looks past the definitions here; finding the wrapper itself would recurse without
    // end.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
}  // namespace

namespace durable_writes {
long count() { return made.load(); }
}  // namespace durable_writes

extern "C" int fsync(int fd) {
    static auto call = real<int (*)(int)>("fsync");
    ++made;
    return call(fd);
}

extern "C" int fdatasync(int fd) {
    static auto call = real<int (*)(int)>("fdatasync");
    ++made;
    return call(fd);
}
