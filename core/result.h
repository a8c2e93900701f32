#pragma once

#include <cassert>
#include <utility>
#include <variant>

namespace core {

// Why a computation of the core libraries failed.
enum class Failure {
    Overflow,   // a value does not fit where it must go
    Subscript,  // an index falls outside an array
    NotANumber, // a text that must be a number is not one
};

// A value or the reason there is none. Callers must look at it: nothing here throws, so every
// failure is visible where it happens. Reading the value of a failed result, or the error of
// a successful one, is a programming error (checked by assert in debug builds).
template <typename T, typename E = Failure>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    const T &value() const noexcept { return *checked<0>(); }
    T &value() noexcept { return *checked<0>(); }
    const T &operator*() const noexcept { return value(); }
    T &operator*() noexcept { return value(); }
    const T *operator->() const noexcept { return &value(); }
    T *operator->() noexcept { return &value(); }
    const E &error() const noexcept { return *checked<1>(); }

    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    template <std::size_t Index>
    auto checked() const noexcept
    {
        const auto *held = std::get_if<Index>(&m_state);
        assert(held);
        return held;
    }
    template <std::size_t Index>
    auto checked() noexcept
    {
        auto *held = std::get_if<Index>(&m_state);
        assert(held);
        return held;
    }

    std::variant<T, E> m_state;
};

// The result of an operation that yields nothing but may fail.
struct Done {};

template <typename E = Failure>
using Status = Result<Done, E>;

} // namespace core
