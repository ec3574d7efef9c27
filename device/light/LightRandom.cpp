#include "device/light/LightRandom.h"

#include <random>

LightRandom::LightRandom() : state_(std::random_device{}()) {}
