// The autoplayer's player of the restaurant kitchen.
#pragma once
#include <memory>

#include "kitchen/KitchenPlayer.h"

std::unique_ptr<kv::KitchenPlayer> makeRestaurantPlayer();
