// The autoplayer's player of the sea beach kitchen.
#pragma once
#include <memory>

#include "kitchen/KitchenPlayer.h"

std::unique_ptr<kv::KitchenPlayer> makeSeaBeachPlayer();
