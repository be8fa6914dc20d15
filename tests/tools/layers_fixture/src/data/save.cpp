#include "data/save.hpp"
