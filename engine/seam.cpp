/*
 * Keeps one program-wide list of seams, which each seam joins in its constructor, so that the
 * start-up check can walk the list and log those still unfilled.
 */
#include "engine/seam.h"

#include "engine/log.h"

namespace engine {
namespace {

std::vector<SeamBase*>& list() {
    // Built on first use, so seams that are static objects in other source files can register
    // whatever order those files are initialised in.
    static std::vector<SeamBase*> seams;
    return seams;
}

}  // namespace

SeamBase::SeamBase(std::string_view name) : name_(name) { Seams::add(*this); }

void SeamBase::report_unfilled() const { Log::error("seam not filled: ", name_); }

void Seams::add(SeamBase& seam) { list().push_back(&seam); }

const std::vector<SeamBase*>& Seams::all() { return list(); }

std::vector<std::string> Seams::unfilled() {
    std::vector<std::string> out;
    for (const SeamBase* seam : list())
        if (!seam->filled()) out.emplace_back(seam->name());
    return out;
}

bool Seams::Check() {
    const std::vector<std::string> missing = unfilled();
    for (const std::string& name : missing) Log::error("start-up: seam not filled: ", name);
    return missing.empty();
}

void Seams::ClearAll() noexcept {
    for (SeamBase* seam : list()) seam->clear();
}

}  // namespace engine
