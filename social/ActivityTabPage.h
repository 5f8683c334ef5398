// The activity page (tab 4). Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class UIspecialMainpage : public engine::SingleInstance<UIspecialMainpage> {};
