// The bridge to the phone platform's SDK.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

class channel : public engine::Component {
public:
    struct config {
        int bgId = 0;
        int openQQtext = 0;
        std::string serversHost;
        int adBtn = 0;
        int gift_code = 0;
    };

    static channel* inst;
    static std::string token;
    static uint32_t channelId;
    static std::string channelName;
    static std::string site;
    static uint32_t GameVersion;
    static uint32_t ServerVersion;
    static int gameEnvi;

    config cur_config;

    virtual int getServerPort() { return 30004; }
    virtual std::string getServerHost() { return cur_config.serversHost; }

    ~channel() override;

protected:
    void awake() override { inst = this; }
};
