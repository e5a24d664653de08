#pragma once
// A text of a plan row that is mostly short (a name's last component): up to 23 bytes are
// held in place, longer ones in a block of their own. It takes 24 bytes where a std::string
// takes 32, which a plan of a million rows holding two of them feels.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace job {

class ShortText {
public:
    ShortText() { setInline({}); }
    explicit ShortText(std::string_view text) { set(text); }
    ShortText(const ShortText& other) { set(other.view()); }
    ShortText(ShortText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.setInline({});
    }
    ShortText& operator=(const ShortText& other) {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    ShortText& operator=(ShortText&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.setInline({});
        }
        return *this;
    }
    ~ShortText() { release(); }

    void assign(std::string_view text) {
        // `text` may view this text itself: the new one is made before the old one goes.
        ShortText made(text);
        *this = std::move(made);
    }

    std::string_view view() const {
        if (onHeap())
            return {heapData(), heapSize()};
        return {bytes_, kInline - static_cast<unsigned char>(bytes_[kInline])};
    }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }

private:
    static constexpr std::size_t kInline = 23;
    static constexpr unsigned char kHeapMark = 0xFF;

    bool onHeap() const { return static_cast<unsigned char>(bytes_[kInline]) == kHeapMark; }
    char* heapData() const {
        char* data = nullptr;
        std::memcpy(&data, bytes_, sizeof data);
        return data;
    }
    std::size_t heapSize() const {
        std::uint64_t size = 0;
        std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
        return static_cast<std::size_t>(size);
    }
    void setInline(std::string_view text) {
        if (!text.empty())
            std::memcpy(bytes_, text.data(), text.size());
        bytes_[kInline] = static_cast<char>(kInline - text.size());
    }
    void set(std::string_view text) {
        if (text.size() <= kInline) {
            setInline(text);
            return;
        }
        char* data = new char[text.size()];
        std::memcpy(data, text.data(), text.size());
        const std::uint64_t size = text.size();
        std::memcpy(bytes_, &data, sizeof data);
        std::memcpy(bytes_ + sizeof(char*), &size, sizeof size);
        bytes_[kInline] = static_cast<char>(kHeapMark);
    }
    void release() {
        if (onHeap())
            delete[] heapData();
    }

    alignas(8) char bytes_[kInline + 1];
};

} // namespace job
