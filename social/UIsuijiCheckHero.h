// The hero pick page of the random arena. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIsuijiCheckHero : public PageInst<UIsuijiCheckHero> {};
