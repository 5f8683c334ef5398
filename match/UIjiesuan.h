// The settlement page of versus and random-arena battles. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIjiesuan : public PageInst<UIjiesuan> {};
