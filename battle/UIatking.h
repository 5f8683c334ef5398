// The battle HUD. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIatking : public PageInst<UIatking> {};
