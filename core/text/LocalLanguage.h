// The current language and the translation of shown texts, keyed by their Chinese source text.
//
// Language types: 0 Simplified Chinese (the source), 1 English, 2 Traditional Chinese, 3 Japanese,
// 4 Korean. The choice is stored under "mLocalLanguageType_locallanguage" and told to the platform SDK.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/seam.h"
#include "engine/single_instance.h"

// LocalLanguage::inst is the live component.
class LocalLanguage : public engine::SingleInstance<LocalLanguage> {
public:
    static constexpr std::string_view kPrefKey = "mLocalLanguageType_locallanguage";

    // The current language type; 0 until restored or chosen.
    static int mLocalLanguageType;

    // The text in the current language (the text itself until the translation table is loaded).
    static std::string L(std::string_view txt);

    // Makes type the current language, tells the SDK and stores the choice; the caller then refreshes
    // the shown texts (ModifyLanguage::RefreshAll).
    static void ModifyStaticText(int type);

    // The SDK's language index of a type: 1 Simplified Chinese, 2 English, 3 Traditional Chinese; the
    // greater types are given as English.
    static int SdkIndex(int type) { return type <= 2 ? type + 1 : 2; }

    // The platform SDK as the texts see it. The texts sit below the bridge: the bridge's side fills the
    // seam at start-up (CoreLinks::Connect).
    class Sdk {
    public:
        // A new choice, as the SDK's language index (the bridge's changelanguage), and the stored choice
        // at start, as the SDK's language number (the bridge's Locallanguage); nothing without a bridge.
        virtual void ChangeLanguage(int index) = 0;
        virtual void RestoreLanguage(int number) = 0;
        // The channel the game runs on (channel::channelId).
        virtual uint32_t ChannelId() const = 0;

    protected:
        ~Sdk() = default;
    };
    static engine::Seam<Sdk> sdk;

protected:
    // Restores the stored choice, tells the bridge and refreshes every shown text.
    void start() override;
};
