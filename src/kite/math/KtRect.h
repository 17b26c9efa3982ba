#pragma once

#include "kite/util/IKtPooled.h"
#include "kite/util/KtPool.h"
#include "kite/util/KtProperty.h"

namespace kite {

class KtPoint;

// A pooled axis-aligned rectangle, taken and given back like KtPoint. The
// four geometry values are plain fields; nothing keeps the size positive.
class KtRect : public IKtPooled, public IKtProperties, public KtPoolMark {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    explicit KtRect(double x_ = 0, double y_ = 0, double width_ = 0, double height_ = 0)
        : x(x_), y(y_), width(width_), height(height_) {}
    // No copies: a copy would duplicate the pool flags. Use copyFrom.
    KtRect(const KtRect&) = delete;
    KtRect& operator=(const KtRect&) = delete;
    KtRect* copyFrom(const KtRect& other) {
        x = other.x;
        y = other.y;
        width = other.width;
        height = other.height;
        return this;
    }

    static KtPool<KtRect>& pool();
    static KtRect* get(double x = 0, double y = 0, double width = 0, double height = 0);
    static KtRect* weak(double x = 0, double y = 0, double width = 0, double height = 0);

    void put() override;
    void putWeak();
    void destroy() override {}

    bool inPool() const { return inPool_; }
    bool isWeak() const { return weak_; }

    // Bounds of this rectangle turned by degrees (clockwise on screen) about
    // origin, relative to the top-left corner. A null origin is (0, 0); a null
    // newRect is taken with get and is the caller's. newRect may be this.
    // A weak origin is given back.
    KtRect* getRotatedBounds(double degrees, KtPoint* origin = nullptr, KtRect* newRect = nullptr);

    // Overlap with rect into result (taken with get when null). Without an
    // overlap (touching edges included) result is left as it was. A weak rect
    // is given back.
    KtRect* intersection(KtRect* rect, KtRect* result = nullptr);

    KtPropertyRef findProperty(std::string_view name) override;

private:
    bool weak_ = false;
    bool inPool_ = false;
};

} // namespace kite
