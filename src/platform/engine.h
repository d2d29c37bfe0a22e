// Everything game code needs from the engine, in one include.
#pragma once
#include "audio.h"
#include "component.h"
#include "fields.h"
#include "input.h"
#include "math.h"
#include "object.h"
#include "physics.h"
#include "render.h"
#include "routine.h"
#include "store.h"
#include "world.h"
