// The autoplayer's player of the home kitchen.
#pragma once
#include <memory>

#include "kitchen/KitchenPlayer.h"

std::unique_ptr<kv::KitchenPlayer> makeHomePlayer();
