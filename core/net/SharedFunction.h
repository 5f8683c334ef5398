// A callable wrapper whose copies share one stored callable, counted: copying is a count, not an
// allocation, and the callable lives until its last copy goes. Calling holds the callable for the
// length of the call, so a callable that replaces or removes the very wrapper it was called through
// (a message handler that unregisters itself) is not destroyed while it runs.
//
// A caller that makes many calls in a row (the dispatcher) opens a Deferral instead: while one is open,
// a callable whose last copy goes is destroyed only when the outermost Deferral closes, so calls made
// with call_deferred() need no count of their own.
//
// Otherwise it behaves as std::function: empty by default or from nullptr (calling an empty one throws
// std::bad_function_call), empty when made from a null function pointer or an empty std::function, and
// it tests true when it holds something.
//
// The count is not atomic: copies are made, called and dropped on one thread (the main thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace net {

template <typename Signature>
class SharedFunction;

template <typename R, typename... Args>
class SharedFunction<R(Args...)> {
    struct Box {
        R (*invoke)(Box*, Args&&...);
        void (*destroy)(Box*) noexcept;
        uint64_t serial;  // tells registrations apart; never reused
        uint32_t refs;
        Box* next_deferred = nullptr;
    };
    template <typename F>
    struct Holder : Box {
        F fn;
    };

    template <typename T>
    struct is_function_wrapper : std::false_type {};
    template <typename S>
    struct is_function_wrapper<std::function<S>> : std::true_type {};

public:
    SharedFunction() noexcept = default;
    SharedFunction(std::nullptr_t) noexcept {}

    template <typename F, typename D = std::decay_t<F>>
        requires(!std::is_same_v<D, SharedFunction> && std::is_invocable_r_v<R, D&, Args...>)
    SharedFunction(F&& f) {
        if constexpr (!std::is_function_v<std::remove_reference_t<F>> &&
                      (std::is_pointer_v<D> || std::is_member_pointer_v<D> || is_function_wrapper<D>::value)) {
            if (!f) return;
        }
        box_ = new Holder<D>{{&invoke_as<D>, &destroy_as<D>, next_serial(), 1, nullptr}, std::forward<F>(f)};
    }

    SharedFunction(const SharedFunction& other) noexcept : box_(other.box_) {
        if (box_) ++box_->refs;
    }
    SharedFunction(SharedFunction&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
    // The old callable is let go after the new one is in place.
    SharedFunction& operator=(SharedFunction other) noexcept {
        std::swap(box_, other.box_);
        return *this;
    }
    ~SharedFunction() { release(box_); }

    explicit operator bool() const noexcept { return box_ != nullptr; }
    friend bool operator==(const SharedFunction& f, std::nullptr_t) noexcept { return !f.box_; }

    R operator()(Args... args) const {
        Box* const box = box_;
        if (!box) throw std::bad_function_call();
        ++box->refs;  // held: this wrapper may be reassigned by the call itself
        struct Hold {
            Box* box;
            ~Hold() { release(box); }
        } hold{box};
        return box->invoke(box, std::forward<Args>(args)...);
    }

    // Destruction of callables let go is put off while it lives (nested ones close with the outermost).
    class Deferral {
    public:
        Deferral() noexcept { ++deferred_.depth; }
        ~Deferral() {
            if (--deferred_.depth == 0) deferred_.flush();
        }
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;
    };
    // Calls without counting a hold: only while a Deferral is open (the callable cannot be destroyed
    // before the Deferral closes).
    R call_deferred(Args... args) const {
        Box* const box = box_;
        if (!box) throw std::bad_function_call();
        return box->invoke(box, std::forward<Args>(args)...);
    }

    // Identifies the stored callable: equal for copies of one wrapper, 0 when empty.
    uint64_t serial() const noexcept { return box_ ? box_->serial : 0; }

private:
    template <typename D>
    static R invoke_as(Box* box, Args&&... args) {
        D& fn = static_cast<Holder<D>*>(box)->fn;
        if constexpr (std::is_void_v<R>) {
            std::invoke(fn, std::forward<Args>(args)...);
        } else {
            return std::invoke(fn, std::forward<Args>(args)...);
        }
    }
    template <typename D>
    static void destroy_as(Box* box) noexcept {
        delete static_cast<Holder<D>*>(box);
    }
    static void release(Box* box) noexcept {
        if (!box || --box->refs != 0) return;
        if (deferred_.depth > 0) {
            box->next_deferred = deferred_.head;
            deferred_.head = box;
            return;
        }
        box->destroy(box);
    }

    struct Deferred {
        int depth = 0;
        Box* head = nullptr;  // let go while a Deferral was open, to destroy when it closes
        void flush() noexcept {
            while (Box* box = head) {  // destroying one may let go of others: they go at once
                head = box->next_deferred;
                box->destroy(box);
            }
        }
    };
    static inline Deferred deferred_;
    static uint64_t next_serial() {
        static std::atomic<uint64_t> counter{0};
        return counter.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    Box* box_ = nullptr;
};

}  // namespace net
