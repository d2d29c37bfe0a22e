// Runs the kavro binary as a shell would, for the tests of its command line and its drivers.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct BinaryRun {
    int status = -1;
    std::string log;  // standard output and error together
};

// `env` goes before the binary: variables to set (NAME=value) or `env -u NAME` to clear one.
inline BinaryRun runKavroBinary(const std::string& args, const std::string& env = "") {
    std::string cmd = env + " \"" + KV_KAVRO_BIN + "\" " + args + " 2>&1";
    BinaryRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.log.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}
