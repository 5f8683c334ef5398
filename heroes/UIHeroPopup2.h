// The second hero popup of the collection page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIHeroPopup2 : public PageInst<UIHeroPopup2> {};
