#pragma once

#include <memory>

namespace platform {

// Filters are stored on display objects but not applied by the renderers.
class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
};

using BitmapFilterPtr = std::shared_ptr<BitmapFilter>;

} // namespace platform
