// The game's own clips (assets/sounds.json) on a recorder put in as the world's audio, so a test can
// ask what was played. Null, with the reason as a test failure, when the clips cannot be read.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/audio_recorder.h"
#include "platform/json.h"
#include "platform/world.h"

inline kv::RecordingAudio* installRecordingAudio(kv::World& world) {
    kv::Json doc;
    std::string err;
    if (!kv::readJsonFile(std::string(KV_TEST_DIR) + "/../assets/sounds.json", doc, err)) {
        ADD_FAILURE() << err;
        return nullptr;
    }
    auto audio = kv::RecordingAudio::make(doc["clips"], err);
    if (!audio) {
        ADD_FAILURE() << err;
        return nullptr;
    }
    kv::RecordingAudio* recorder = audio.get();
    world.setAudio(std::move(audio));
    return recorder;
}
