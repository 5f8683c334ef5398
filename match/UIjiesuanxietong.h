// The settlement page of co-op battles. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIjiesuanxietong : public PageInst<UIjiesuanxietong> {};
