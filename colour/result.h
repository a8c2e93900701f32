#pragma once

#include <utility>
#include <variant>

namespace colour {

// Why a computation of the colour core failed.
enum class Failure {
    Overflow,  // a value does not fit where it must go
    Subscript, // an index falls outside an array
    NotANumber, // a text that must be a number is not one
};

// A value or the reason there is none. Callers must look at it: there are no exceptions in
// the core, so every failure is visible where it happens.
template <typename T, typename E = Failure>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const { return std::get<0>(m_state); }
    T &value() { return std::get<0>(m_state); }
    const T &operator*() const { return value(); }
    T &operator*() { return value(); }
    const T *operator->() const { return &value(); }
    const E &error() const { return std::get<1>(m_state); }

    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, E> m_state;
};

// The result of an operation that yields nothing but may fail.
struct Done {};

template <typename E = Failure>
using Status = Result<Done, E>;

} // namespace colour
