/*
 * Collects helpers for time, object destruction, file deletion, digests, zip archives and the
 * device id. ZipFileForVideo replaces a file with an archive of itself by writing a temporary
 * file, flushing it and renaming it over the original; UnZipFile reads such an archive back and
 * checks its size and CRC. Both apply the same size limit, so what the first accepts the second
 * does not refuse for its length. Archive failures are thrown as ZipError, and the helpers that
 * need the engine ask for the current World and have a fallback without one.
 */
#include "core/app/Util.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <utility>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <openssl/evp.h>
#include <zlib.h>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace fs = std::filesystem;

namespace {

// Builds the table for a CRC-32 that shifts out the top bit first: each entry is what a top byte
// leaves after eight shifts. For i = 1, c starts at 0x01000000, seven shifts bring it to
// 0x80000000, and the eighth drops that bit and leaves 0x04C11DB7. The crc32 of zlib works in the
// opposite bit order, so the two are not interchangeable.
constexpr std::array<uint32_t, 256> make_crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        table[i] = c;
    }
    return table;
}

// Deflate parameters of the archive entry (the zlib defaults).
constexpr int kMemLevel = 8;
constexpr uLong kUtf8NamesFlag = 0x0800;  // general-purpose bit 11: the entry name is UTF-8
// Small enough for the unsigned lengths that the minizip calls take, whatever the size of the
// data.
constexpr size_t kChunk = 1 << 16;

std::string path_text(const fs::path& p) { return p.string(); }

// The whole file, refusing anything larger than limit without reading it.
std::vector<uint8_t> read_file(const fs::path& path, uint64_t limit) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) throw Util::ZipError("cannot read '" + path_text(path) + "': " + ec.message());
    // Checked before the vector is sized, so an oversized file costs no memory.
    if (size > limit)
        throw Util::ZipError("'" + path_text(path) + "' holds " + std::to_string(size) + " bytes, more than " +
                             std::to_string(limit));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Util::ZipError("cannot open '" + path_text(path) + "'");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and gives an empty vector.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Util::ZipError("cannot read '" + path_text(path) + "'");
    // The file may have grown since it was measured: it must end here.
    if (in.peek() != std::char_traits<char>::eof())
        throw Util::ZipError("'" + path_text(path) + "' changed while it was read");
    return bytes;
}

// Flushes a finished file to the disk, so that the rename never exposes a partly written archive.
void sync_file(const fs::path& path) {
    // A read-only descriptor is enough, since fsync flushes the file's data whichever descriptor
    // wrote it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Util::ZipError("cannot reopen '" + path_text(path) + "'");
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) throw Util::ZipError("cannot flush '" + path_text(path) + "'");
}

// Makes the rename itself durable. It is best effort: the archive is already in place, so a
// failure is not reported. A bare file name has an empty parent path, which stands for the current
// directory.
void sync_dir(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void write_archive(const fs::path& tmp, const std::vector<uint8_t>& data) {
    zipFile zf = zipOpen64(tmp.c_str(), APPEND_STATUS_CREATE);
    if (!zf) throw Util::ZipError("cannot create '" + path_text(tmp) + "'");
    bool entry_open = false;
    // Releases the zip handle before throwing, and closes the entry first if one is open; the
    // caller removes the file.
    auto fail = [&](const std::string& what) {
        if (entry_open) zipCloseFileInZip(zf);
        zipClose(zf, nullptr);
        throw Util::ZipError(what + " '" + path_text(tmp) + "'");
    };
    // No file info: the entry's DOS date and time stay 0 and its attributes empty.
    const std::string name(Util::kZipEntryName);
    // The negative window size selects raw deflate without a zlib header, the form that zip
    // entries use. The null password leaves the entry unencrypted.
    int rc = zipOpenNewFileInZip4_64(zf, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY, nullptr, 0,
                                     0, kUtf8NamesFlag, 0);
    if (rc != ZIP_OK) fail("cannot start the entry of");
    entry_open = true;
    // 150000 bytes go out as 65536, 65536 and 18928.
    for (size_t at = 0; at < data.size(); at += kChunk) {
        const size_t n = std::min(kChunk, data.size() - at);
        if (zipWriteInFileInZip(zf, data.data() + at, static_cast<unsigned>(n)) != ZIP_OK) fail("cannot write");
    }
    // Cleared before the close, so that a failure there does not make fail close the entry a
    // second time.
    entry_open = false;
    if (zipCloseFileInZip(zf) != ZIP_OK) fail("cannot finish the entry of");
    // The handle is gone after zipClose whatever it returns, so this throws directly; fail would
    // close it again.
    if (zipClose(zf, nullptr) != ZIP_OK) throw Util::ZipError("cannot finish '" + path_text(tmp) + "'");
}

// Lets a unique_ptr close the archive on every way out of UnZipFile, the throws included.
struct UnzCloser {
    void operator()(void* uf) const { unzClose(uf); }
};

}  // namespace

const std::array<uint32_t, 256> Util::crcTable = make_crc_table();
// GetCRC32Encode feeds these bytes in after the data, so a different key changes its checksums.
Util::CrcKey Util::crcKeys = Util::kDefaultCrcKeys;

uint64_t Util::GetUTCTimeStamp() {
    if (engine::World* world = engine::World::current()) return world->service<engine::Platform>().utc_timestamp();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    // A clock set before 1970 gives 0 instead of wrapping to a huge unsigned number.
    return seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
}

void Util::LSafeDestroy(engine::GameObject* go) {
    if (go && go->alive()) go->world().destroy(go);
}

void Util::LSafeDestroy(engine::Component* component) {
    if (component && component->alive()) component->world().destroy(component);
}

// Clears the caller's pointer even when the object was already dead, so no dangling pointer stays
// behind.
void Util::SafeDestroy(engine::GameObject*& go) {
    if (!go) return;
    LSafeDestroy(go);
    go = nullptr;
}

void Util::SafeDestroy(engine::Handle<engine::GameObject>& go) {
    if (!go) return;
    LSafeDestroy(go.get());
    go.reset();
}

void Util::IdentityLocalTransform(engine::GameObject* tf) {
    if (!tf) return;
    tf->set_local_scale({1, 1, 1});
    tf->set_local_position({0, 0, 0});
    tf->set_local_rotation({});
}

void Util::Swap(int& x, int& y) { std::swap(x, y); }

void Util::Swap(uint32_t& x, uint32_t& y) { std::swap(x, y); }

void Util::SwapWPos(engine::GameObject* f, engine::GameObject* s) {
    if (!f || !s) return;
    // Kept aside because the next line overwrites it.
    const engine::Vec3 fp = f->position();
    f->set_position(s->position());
    s->set_position(fp);
}

void Util::SDelFile(const fs::path& fname) {
    std::error_code ec;
    const fs::file_status st = fs::status(fname, ec);
    // The type is tested before ec, because a library may set ec for a missing path as well.
    if (st.type() == fs::file_type::not_found) return;  // nothing to delete is no failure
    // Anything but a regular file, such as a directory, is left alone without an error.
    if (!ec && fs::is_regular_file(st)) fs::remove(fname, ec);
    if (ec) engine::Log::error("SDelFile ", fname.string(), ": ", ec.message());
}

std::string Util::calc_md5(std::span<const uint8_t> buff) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Initialising can fail where the crypto library does not offer MD5, so each step is checked
    // and a failure throws instead of returning a wrong digest.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), buff.data(), buff.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
        throw std::runtime_error("MD5 digest unavailable");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    // Two lowercase digits per byte, high half first: 0x3f becomes "3f", and the 16 bytes of an
    // MD5 give 32 characters.
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

std::string Util::calc_md5(std::string_view buff) {
    return calc_md5(std::span(reinterpret_cast<const uint8_t*>(buff.data()), buff.size()));
}

// Returns 0 once the archive has replaced the file and 1 for a file under two bytes, which stays
// as it is. Any other failure throws. The original is not touched before the rename.
int Util::ZipFileForVideo(const fs::path& fpath) {
    // The suffix is appended to the full path, so the temporary file lies in the same directory
    // and the rename stays within one file system.
    fs::path tmp = fpath;
    tmp += kZipTempSuffix;
    std::error_code ec;
    // Clears what an interrupted run may have left; ec is ignored because the file is usually
    // absent.
    fs::remove(tmp, ec);
    const std::vector<uint8_t> data = read_file(fpath, kMaxUnzippedSize);
    if (data.size() < 2) return 1;
    try {
        write_archive(tmp, data);
        // Must come before the rename, or a crash could leave the final name on data that never
        // reached the disk.
        sync_file(tmp);
        fs::rename(tmp, fpath);  // replaces the original in one step
    } catch (const fs::filesystem_error& e) {
        fs::remove(tmp, ec);
        throw ZipError(std::string("cannot replace '") + path_text(fpath) + "': " + e.what());
    } catch (...) {
        fs::remove(tmp, ec);
        throw;
    }
    sync_dir(fpath.parent_path());
    return 0;
}

// Reads the first entry only and does not look at its name. It returns the complete content or
// throws, never a part of it.
std::vector<uint8_t> Util::UnZipFile(const fs::path& fpath) {
    const std::string where = "'" + path_text(fpath) + "'";
    std::unique_ptr<void, UnzCloser> uf(unzOpen64(fpath.c_str()));
    if (!uf) throw ZipError(where + " is not a readable zip archive");
    if (unzGoToFirstFile(uf.get()) != UNZ_OK) throw ZipError(where + " has no entry");
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(uf.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw ZipError(where + ": unreadable entry header");
    // The header's size is only a claim, so it is checked before memory is allocated for it.
    if (info.uncompressed_size > kMaxUnzippedSize)
        throw ZipError(where + ": entry declares " + std::to_string(info.uncompressed_size) + " bytes, more than " +
                       std::to_string(kMaxUnzippedSize));
    if (unzOpenCurrentFile(uf.get()) != UNZ_OK) throw ZipError(where + ": cannot open the entry");

    std::vector<uint8_t> out(static_cast<size_t>(info.uncompressed_size));
    size_t got = 0;
    int rc = 0;
    for (;;) {
        const size_t room = out.size() - got;
        // Stops once the declared size is reached; an empty entry leaves here without a read.
        if (room == 0) break;
        rc = unzReadCurrentFile(uf.get(), out.data() + got, static_cast<unsigned>(std::min(room, kChunk)));
        // Zero means that the data ended early, which the comparison of got with the size catches
        // below; a negative value is a decoding error.
        if (rc <= 0) break;
        got += static_cast<size_t>(rc);
    }
    // Closed before the checks, since minizip reports a CRC mismatch only at this point.
    const int close_rc = unzCloseCurrentFile(uf.get());
    if (rc < 0) throw ZipError(where + ": damaged entry data");
    if (got != out.size())
        throw ZipError(where + ": entry holds " + std::to_string(got) + " bytes, not the declared " +
                       std::to_string(out.size()));
    // Computed again from the bytes actually returned, besides minizip's own check. For an empty
    // entry both sides are 0.
    const uLong crc = ::crc32(0L, out.data(), static_cast<uInt>(out.size()));
    if (close_rc == UNZ_CRCERROR || crc != info.crc) throw ZipError(where + ": entry CRC does not match");
    if (close_rc != UNZ_OK) throw ZipError(where + ": damaged entry");
    return out;
}

std::string Util::_GetDeviceId() {
    engine::World* world = engine::World::current();
    if (!world) return {};
    return world->service<engine::Platform>().device_unique_identifier();
}

std::string Util::GetDeviceId() {
    engine::World* world = engine::World::current();
    if (!world) return _GetDeviceId();
    engine::Prefs& prefs = world->prefs();
    std::string id = prefs.get_string(kDeviceIdKey);
    // Once stored, the id is kept even if the platform later reports another.
    if (!id.empty()) return id;
    id = _GetDeviceId();
    // An empty id is not stored, so the next call asks the platform again.
    if (id.empty()) return id;
    prefs.set_string(kDeviceIdKey, id);
    if (!prefs.file().empty()) prefs.save();
    return id;
}

uint32_t Util::GetCRC32Encode(std::span<const uint8_t> bytes, uint32_t offset, uint32_t len) {
    // Subtracting avoids the overflow of offset + len: with 10 bytes, offset 4 and len 0xFFFFFFFF,
    // the 32-bit sum would wrap to 3, whereas here len is compared with 6 and the call throws.
    if (offset > bytes.size() || len > bytes.size() - offset)
        throw std::out_of_range("GetCRC32Encode: " + std::to_string(len) + " bytes from " + std::to_string(offset) +
                                " leave a buffer of " + std::to_string(bytes.size()));
    uint32_t crc = 0xFFFFFFFFu;
    // The top byte of crc combined with the new byte picks the table entry, and the other three
    // bytes move up.
    auto step = [&crc](uint8_t b) { crc = crcTable[((crc >> 24) ^ b) & 0xFF] ^ (crc << 8); };
    for (uint8_t b : bytes.subspan(offset, len)) step(b);
    // The key bytes follow the data, so even a len of 0 gives a result that depends on them. There
    // is no final inversion, and a peer must leave it out too.
    for (uint8_t b : crcKeys) step(b);
    return crc;
}
