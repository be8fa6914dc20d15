/*
 * An empty type in core whose includes reach core and data.
 */
#pragma once

#include "core/bus.hpp"
#include "data/save.hpp"

struct Boot {};
