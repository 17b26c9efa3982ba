#pragma once

#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"

namespace kite {

// One frame of a whole image, or of one region of it.
class KtImageFrame : public KtFramesCollection {
public:
    using Ptr = std::shared_ptr<KtImageFrame>;

    void init(const std::shared_ptr<KtGraphic>& parent, KtPoint* border = nullptr);

    KtFramePtr get_frame() const;

    // A region with a zero side means "to the graphic's edge".
    static Ptr fromGraphic(const std::shared_ptr<KtGraphic>& graphic, KtRect* region = nullptr);
    static Ptr fromRectangle(const KtGraphicSource& source, KtRect* region = nullptr);
    static Ptr findFrame(const std::shared_ptr<KtGraphic>& graphic, KtRect* frameRect, KtPoint* border = nullptr);
};

using KtImageFramePtr = KtImageFrame::Ptr;

} // namespace kite
