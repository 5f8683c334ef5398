// The more-menu. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class Menupage : public PageInst<Menupage> {};
