// The autoplayer's player for the bakery kitchen (theme 4).
#pragma once
#include <memory>

#include "kitchen/KitchenPlayer.h"

std::unique_ptr<kv::KitchenPlayer> makeBakeryPlayer();
