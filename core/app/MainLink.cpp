#include "core/app/MainLink.h"

#include "engine/log.h"

MainLink* MainLink::Get(std::string_view asking) {
    if (!filled_ && !reported_) {
        reported_ = true;
        engine::Log::error(asking, ": the link to the main object and the login is not connected");
    }
    return filled_;
}
