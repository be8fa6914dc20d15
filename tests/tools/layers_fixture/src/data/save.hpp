/*
 * An empty type in data whose includes reach core and engine.
 */
#pragma once

#include <string>

#include "core/bus.hpp"
#include "engine/clock.hpp"

struct Save {};
