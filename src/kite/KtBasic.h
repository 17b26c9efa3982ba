#pragma once

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtProperty.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kite {

class KtCamera;
class KtObject;
class KtGroupBase;

// A list of cameras; shared so that "the default list" has one identity.
using KtCameraList = std::vector<std::shared_ptr<KtCamera>>;
using KtCameraListPtr = std::shared_ptr<KtCameraList>;

// Root of every engine object that the frame loop updates and draws: an
// identifier, four life-cycle flags, its cameras and a kind tag.
class KtBasic : public IKtDestroyable, public IKtProperties, public std::enable_shared_from_this<KtBasic> {
public:
    // Kind tags of kiteType.
    static constexpr int32_t TYPE_BASIC = 0;
    static constexpr int32_t TYPE_OBJECT = 1;
    static constexpr int32_t TYPE_GROUP = 2;
    static constexpr int32_t TYPE_TILEMAP = 3;
    static constexpr int32_t TYPE_SPRITE_GROUP = 4;

    // Next identifier; counts for the whole run, never reset.
    static int32_t idEnumerator;

    int32_t ID = 0;
    int32_t kiteType = TYPE_BASIC;

    KtBasic() = default;
    KtBasic(const KtBasic&) = delete;
    KtBasic& operator=(const KtBasic&) = delete;
    ~KtBasic() override = default;

    // Engine constructor body; kite::make<T>() runs it once per object.
    void init();

    void destroy() override;
    virtual void kill();
    virtual void revive();
    virtual void update(double elapsed);
    virtual void draw();

    bool get_visible() const { return visible_; }
    bool get_active() const { return active_; }
    bool get_exists() const { return exists_; }
    bool get_alive() const { return alive_; }
    virtual bool set_visible(bool value);
    virtual bool set_active(bool value);
    virtual bool set_exists(bool value);
    virtual bool set_alive(bool value);

    // Own cameras, or the current default list when none are set.
    virtual KtCameraListPtr get_cameras() const;
    virtual KtCameraListPtr set_cameras(KtCameraListPtr value);

    // Cheap kind queries for collision and groups (no dynamic_cast per member).
    virtual KtObject* asObject() { return nullptr; }
    virtual KtGroupBase* asGroup() { return nullptr; }

    virtual const char* className() const { return "kite.KtBasic"; }

    KtPropertyRef findProperty(std::string_view name) override;

protected:
    KtCameraListPtr _cameras;

private:
    // Read-only views for the property table.
    int32_t readID() const { return ID; }
    int32_t readKiteType() const { return kiteType; }

    bool active_ = true;
    bool visible_ = true;
    bool alive_ = true;
    bool exists_ = true;
};

} // namespace kite
