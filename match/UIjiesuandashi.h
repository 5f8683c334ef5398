// The settlement page of master-tournament battles. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIjiesuandashi : public PageInst<UIjiesuandashi> {};
