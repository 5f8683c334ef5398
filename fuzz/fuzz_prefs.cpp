// The stored preferences' file over arbitrary text, read as the client reads it at start-up. What reads
// must save as a text that reads back to the same values.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs.h"
#include "fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ScratchDir dir("prefs");
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto values = engine::Prefs::parse(text);
    if (values) {
        const std::string saved = engine::Prefs::serialize(*values);
        const auto again = engine::Prefs::parse(saved);
        fuzz::check(again.has_value());
        fuzz::check(engine::Prefs::serialize(*again) == saved);
    }

    // The same text as the preferences file: values when it reads, none when it is damaged.
    const auto file = dir / std::string(engine::Prefs::kFileName);
    fuzz::write_file(file, {data, size});
    {
        engine::Prefs prefs(file);
        fuzz::check(prefs.size() == (values ? values->size() : 0));
        fuzz::check(!prefs.dirty());
    }
    return 0;
}
