#pragma once
// A plan row's name before shortening or renaming. Few rows ever have one, so the text is
// held only when set and an unset name takes a single pointer in the row.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace job {

class OriginName {
public:
    OriginName() = default;
    OriginName(const OriginName& other) { *this = other.view(); }
    OriginName(OriginName&&) noexcept = default;
    OriginName& operator=(const OriginName& other) {
        if (this != &other)
            *this = other.view();
        return *this;
    }
    OriginName& operator=(OriginName&&) noexcept = default;
    ~OriginName() = default;

    OriginName& operator=(std::string_view text) {
        if (text.empty())
            text_.reset();
        else
            text_ = std::make_unique<std::string>(text);
        return *this;
    }
    OriginName& operator=(const std::string& text) { return *this = std::string_view(text); }
    OriginName& operator=(const char* text) { return *this = std::string_view(text); }

    bool empty() const { return !text_; }
    void clear() { text_.reset(); }
    std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
    operator std::string_view() const { return view(); }

    friend bool operator==(const OriginName& name, std::string_view text) {
        return name.view() == text;
    }
    friend bool operator==(const OriginName& a, const OriginName& b) {
        return a.view() == b.view();
    }
    friend std::ostream& operator<<(std::ostream& out, const OriginName& name) {
        return out << name.view();
    }

private:
    std::unique_ptr<std::string> text_; // null: never changed
};

} // namespace job
