#pragma once
// The prepared layout as a burn's source: the image producer over the layout and the plan.

#include "engine/burn/ImageSource.h"
#include "engine/image/ImageProducer.h"

#include <memory>

namespace dw {

class LayoutImageSource : public ImageSource {
public:
    explicit LayoutImageSource(std::unique_ptr<ImageProducer> producer)
        : producer_(std::move(producer)) {}

    std::uint64_t sectors() const override { return producer_->sectors(); }
    std::uint64_t produced() const override { return producer_->produced(); }
    bool fill(std::span<std::uint8_t> out) override { return producer_->produce(out); }
    bool readsFiles() const override { return producer_->lastReadFiles(); }
    bool complete() const override { return producer_->complete(); }
    std::string failedPath() const override { return producer_->failedPath(); }
    void endReading() override { producer_->endReading(); }

private:
    std::unique_ptr<ImageProducer> producer_;
};

} // namespace dw
