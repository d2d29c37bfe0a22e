// One scenario-script input, run the way the script fuzzer runs it: any bytes as a script must be
// read whole into commands, or refused with a message that names the file and the line; never a
// crash, a hang or a half-read script.
//
// Used by fuzz/fuzz_script_parser.cpp and by the corpus replay test.
#pragma once
#include <string>

#include "platform/scenario.h"

inline std::string runScriptInput(const std::string& bytes) {
    kv::Scenario script;
    std::string err;
    if (kv::Scenario::parse(bytes, "fuzz.kvs", script, err)) return "";
    if (err.rfind("fuzz.kvs:", 0) != 0) return "a refused script did not say where: " + err;
    return "";
}
