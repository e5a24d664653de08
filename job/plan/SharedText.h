#pragma once
// An unchangeable text that copies share, held by one pointer: the folder part of the plan
// rows' paths, which a million rows hold a copy of each.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace job {

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::string_view text) {
        void* memory = ::operator new(sizeof(Block) + text.size());
        block_ = new (memory) Block{{1}, text.size()};
        if (!text.empty())
            std::memcpy(block_->text(), text.data(), text.size());
    }
    SharedText(const SharedText& other) noexcept : block_(other.block_) {
        if (block_ != nullptr)
            block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText(SharedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    SharedText& operator=(const SharedText& other) noexcept {
        SharedText copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SharedText() {
        if (block_ != nullptr && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            block_->~Block();
            ::operator delete(block_);
        }
    }

    // Empty for a text never set.
    std::string_view view() const {
        return block_ != nullptr ? std::string_view(block_->text(), block_->size)
                                 : std::string_view();
    }
    bool isSet() const { return block_ != nullptr; }
    // Whether both are copies of one text (or both unset).
    bool sameAs(const SharedText& other) const { return block_ == other.block_; }

private:
    struct Block {
        std::atomic<std::size_t> refs;
        std::size_t size;
        char* text() { return reinterpret_cast<char*>(this + 1); }
    };

    Block* block_ = nullptr;
};

} // namespace job
