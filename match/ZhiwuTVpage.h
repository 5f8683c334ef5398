// The replay TV page, opened from the more-menu. For now the page object and the page of the list it
// shows: the account level - 1 that the list was asked for.
#pragma once

#include "engine/single_instance.h"

class ZhiwuTVpage : public engine::SingleInstance<ZhiwuTVpage> {
public:
    int mPageIndex = 0;
};
