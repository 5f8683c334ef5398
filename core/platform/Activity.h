// The app's current activity, where the platform SDK runs. The bridge calls its methods by name, with
// one string argument or none; the SDK answers with callbacks by name (AdMgr::OnCallback).
#pragma once

#include <string_view>

#include "engine/object.h"

class Activity : public engine::Component {
public:
    virtual void call(std::string_view method) = 0;
    virtual void call(std::string_view method, std::string_view arg) = 0;
};
