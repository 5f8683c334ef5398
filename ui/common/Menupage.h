// The more-menu. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class Menupage : public engine::SingleInstance<Menupage> {};
