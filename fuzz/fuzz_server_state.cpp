// The stand-in's --state file over arbitrary text, read as the server reads it at start. A file that
// loads saves to a text that loads to the same players; one that does not is refused and left as it was.
// Each loaded player then logs in, as its first login after the restart would.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_util.h"
#include "server/Accounts.h"

namespace {

server::Accounts::Options options(const std::filesystem::path& file, const fuzz::ScratchDir& dir) {
    server::Accounts::Options o;
    o.state_file = file;
    o.data_dir = dir / "no-tables";
    o.utc_now = [] { return uint64_t{1767000000}; };
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ScratchDir dir("server-state");
    const auto file = dir / "state.json";
    fuzz::write_file(file, {data, size});

    server::Accounts accounts(options(file, dir));
    if (!accounts.load()) {
        fuzz::check(fuzz::read_file(file) == std::string(reinterpret_cast<const char*>(data), size));
        return 0;
    }
    fuzz::check(accounts.save());
    const std::string saved = fuzz::read_file(file);

    server::Accounts again(options(file, dir));
    fuzz::check(again.load());
    fuzz::check(again.size() == accounts.size());
    fuzz::check(again.save());
    fuzz::check(fuzz::read_file(file) == saved);

    const nlohmann::json doc = nlohmann::json::parse(saved);
    for (const auto& account : doc.at("accounts")) {
        const auto uid = account.at("uid").get<std::string>();
        fuzz::check(again.find(uid) != nullptr);
        again.login(uid);
    }
    return 0;
}
