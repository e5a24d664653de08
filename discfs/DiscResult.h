/*
 * Holds either a value (variant index 0) or a DiscError (index 1). The void specialisation holds
 * only an optional error, and an empty one means success. [[nodiscard]] makes the compiler warn
 * when a result is dropped unchecked.
 */
#pragma once
// A value or the DiscError that kept it from being read.

#include "discfs/DiscError.h"

#include <optional>
#include <utility>
#include <variant>

namespace discfs {

template <class T>
class [[nodiscard]] DiscResult {
public:
    // Both constructors are implicit, so a function may return a T or a DiscError directly.
    DiscResult(T value) : content_(std::in_place_index<0>, std::move(value)) {}
    DiscResult(DiscError error) : content_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return content_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() { return std::get<0>(content_); }
    // std::get throws std::bad_variant_access when the other alternative is held.
    const T& value() const { return std::get<0>(content_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok().
    const DiscError& error() const { return std::get<1>(content_); }

private:
    std::variant<T, DiscError> content_;
};

template <>
class [[nodiscard]] DiscResult<void> {
public:
    // A default-constructed result is a success.
    DiscResult() = default;
    DiscResult(DiscError error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const DiscError& error() const { return *error_; }

private:
    std::optional<DiscError> error_;
};

// Builds the error that a DiscResult return converts from.
inline DiscError discError(DiscErrorKind kind, std::string detail = {}) {
    return DiscError{kind, std::move(detail)};
}

} // namespace discfs
