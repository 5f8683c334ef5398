// The activity page (tab 4). Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIspecialMainpage : public PageInst<UIspecialMainpage> {};
