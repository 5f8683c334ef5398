// Writing a whole file so that a kill at any moment leaves the old file or the new one, whole: the bytes
// go to a temporary file beside it, are flushed to disk, and the temporary file is renamed over the old
// one (and the rename made durable).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `bytes`; its folder must exist. False, with `error` set, when any step
// failed; the old file is then untouched and no temporary file is left.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The temporary file that write_file_atomically writes for `path`.
std::filesystem::path temporary_of(const std::filesystem::path& path);

}  // namespace engine
