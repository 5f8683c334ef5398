#include "core/platform/channel.h"

channel* channel::inst = nullptr;
std::string channel::token = "none";
uint32_t channel::channelId = 1;
std::string channel::channelName = "tavrine";
std::string channel::site;
uint32_t channel::GameVersion = 24;
uint32_t channel::ServerVersion = 36;
int channel::gameEnvi = 0;

channel::~channel() {
    if (inst == this) inst = nullptr;
}
