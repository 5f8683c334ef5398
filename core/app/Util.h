// Small shared operations: the UTC clock, safe destruction, swaps, file deletion, MD5, the zip and unzip
// of replay files, the cached device id and the keyed CRC-32 of message verification.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

class Util {
public:
    // A file or archive that cannot be zipped or unzipped.
    class ZipError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Stored preference of the cached device id.
    static constexpr std::string_view kDeviceIdKey = "_Device_Idd_";
    // Suffix of the temporary archive written beside a file being zipped.
    static constexpr std::string_view kZipTempSuffix = ".ztmp";
    // The single entry of a replay archive.
    static constexpr std::string_view kZipEntryName = "n";
    // Largest entry UnZipFile accepts, and so the largest file ZipFileForVideo zips.
    static constexpr uint64_t kMaxUnzippedSize = 15ull * 1024 * 1024;

    using CrcKey = std::array<uint8_t, 9>;
    // The key every peer that checks a verification code shares unless configured otherwise.
    static constexpr CrcKey kDefaultCrcKeys = {'t', 'd', '-', 'v', 'e', 'r', 'i', 'f', 'y'};
    // CRC-32/MPEG-2 lookup table: polynomial 0x04C11DB7, most significant bit first, no reflection.
    static const std::array<uint32_t, 256> crcTable;
    // The key GetCRC32Encode mixes in after the message bytes; a setting, kDefaultCrcKeys until changed.
    static CrcKey crcKeys;

    // Current UTC time in whole seconds since 1970 (the platform's clock of the current world, else the
    // system clock).
    static uint64_t GetUTCTimeStamp();

    // Destroy the object when it is present; SafeDestroy also clears the caller's reference.
    static void LSafeDestroy(engine::GameObject* go);
    static void LSafeDestroy(engine::Component* component);
    static void SafeDestroy(engine::GameObject*& go);
    static void SafeDestroy(engine::Handle<engine::GameObject>& go);

    // Local scale (1, 1, 1), local position (0, 0, 0), no local rotation.
    static void IdentityLocalTransform(engine::GameObject* tf);

    static void Swap(int& x, int& y);
    static void Swap(uint32_t& x, uint32_t& y);
    // Exchanges the world positions of the two objects.
    static void SwapWPos(engine::GameObject* f, engine::GameObject* s);

    // Deletes the file when it exists.
    static void SDelFile(const std::filesystem::path& fname);

    // MD5 of buff as 32 lower-case hexadecimal digits.
    static std::string calc_md5(std::span<const uint8_t> buff);
    static std::string calc_md5(std::string_view buff);

    // Replaces the file with a zip archive of one deflated entry "n" (UTF-8 names, no Zip64, DOS date and
    // time 0). Returns 1, leaving the file as it was, when it holds fewer than 2 bytes; 0 after zipping.
    // The archive is written to fpath + ".ztmp" and renamed over the file, so the original stays whole
    // until the archive is complete. Throws ZipError (the file untouched) when the file cannot be read,
    // is larger than kMaxUnzippedSize or the archive cannot be written.
    static int ZipFileForVideo(const std::filesystem::path& fpath);

    // The bytes of the first entry of the zip archive at fpath. Throws ZipError when the file is not a
    // readable archive, has no entry, declares more than kMaxUnzippedSize bytes, or when the entry's
    // data does not give exactly the declared length with the declared CRC.
    static std::vector<uint8_t> UnZipFile(const std::filesystem::path& fpath);

    // A logging hook that does nothing.
    static void EditorLog(std::string_view info) { (void)info; }

    // The platform's unique device identifier (empty without a current world).
    static std::string _GetDeviceId();
    // The device identifier through the "_Device_Idd_" cache of the stored preferences.
    static std::string GetDeviceId();

    // The keyed CRC of len bytes from offset: CRC-32/MPEG-2 (start 0xFFFFFFFF, no final inversion) over
    // those bytes followed by crcKeys. Throws std::out_of_range when the range leaves the buffer.
    static uint32_t GetCRC32Encode(std::span<const uint8_t> bytes, uint32_t offset, uint32_t len);
};
