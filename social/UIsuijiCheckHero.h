// The hero pick page of the random arena. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class UIsuijiCheckHero : public engine::SingleInstance<UIsuijiCheckHero> {};
