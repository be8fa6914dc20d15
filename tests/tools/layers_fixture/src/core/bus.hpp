/*
 * An empty type in core whose include reaches into engine.
 */
#pragma once

#include "engine/clock.hpp"

struct Bus {};
