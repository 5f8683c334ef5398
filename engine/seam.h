// A seam: an interface that a lower layer calls and an upper layer implements.
//
// The lower layer declares the seam once (a static member beside the code that calls it); the upper layer
// fills it once at start-up with an implementation that outlives every call. Every seam that exists in the
// program is listed, so that start-up can check that each was filled: Seams::Check() logs an error for each
// one that was not. Calling an unfilled seam logs an error and returns null, so a missing wire is reported
// where it is used too. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SeamBase {
public:
    explicit SeamBase(std::string_view name);
    SeamBase(const SeamBase&) = delete;
    SeamBase& operator=(const SeamBase&) = delete;

    [[nodiscard]] std::string_view name() const noexcept { return name_; }
    [[nodiscard]] virtual bool filled() const noexcept = 0;
    // Back to unfilled (tests that build the app from nothing).
    virtual void clear() noexcept = 0;

protected:
    ~SeamBase() = default;
    void report_unfilled() const;

private:
    std::string name_;
};

template <typename Interface>
class Seam final : public SeamBase {
public:
    using SeamBase::SeamBase;

    // Filling again replaces the implementation.
    void fill(Interface& impl) noexcept { impl_ = &impl; }
    [[nodiscard]] bool filled() const noexcept override { return impl_ != nullptr; }
    void clear() noexcept override { impl_ = nullptr; }

    // The implementation; null (and an error in the log) when nobody filled the seam.
    [[nodiscard]] Interface* get() const {
        if (!impl_) report_unfilled();
        return impl_;
    }
    // The implementation without a report (null when unfilled), to put it back after replacing it.
    [[nodiscard]] Interface* current() const noexcept { return impl_; }

private:
    Interface* impl_ = nullptr;
};

// Every seam of the program, in the order they were made.
class Seams {
public:
    static void add(SeamBase& seam);
    [[nodiscard]] static const std::vector<SeamBase*>& all();
    // The names of the seams nobody filled.
    [[nodiscard]] static std::vector<std::string> unfilled();
    // Logs an error for every unfilled seam; returns whether all are filled.
    static bool Check();
    static void ClearAll() noexcept;
};

}  // namespace engine
