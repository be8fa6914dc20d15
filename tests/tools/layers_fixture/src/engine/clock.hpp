/*
 * An empty type in engine that includes nothing from other folders.
 */
#pragma once

struct Clock {};
