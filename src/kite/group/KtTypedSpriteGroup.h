#pragma once

#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/group/KtGroupBase.h"
#include "kite/group/KtSpriteGroupBase.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace kite {

// A sprite that carries an ordered group of sprites (of class T) with it:
// moving, turning, fading, tinting or hiding the group does the same to its
// members, which may themselves be sprite groups.
template <class T = KtSprite>
class KtTypedSpriteGroup : public KtSpriteGroupBase {
    static_assert(std::is_base_of_v<KtSprite, T>, "a sprite group holds sprites");

public:
    using MemberPtr = std::shared_ptr<T>;

    // The members in their slots; may hold free slots.
    std::shared_ptr<KtTypedGroup<T>> group;
    // The very member list of group (not a copy); null after destroy.
    std::vector<MemberPtr>* _sprites = nullptr;

    void init(double x = 0, double y = 0, int32_t maxSize = 0) {
        directAlpha = false;
        _skipTransformChildren = false;
        KtSpriteGroupBase::init(x, y);
        group = kite::make<KtTypedGroup<T>>(maxSize);
        _sprites = &group->members;
    }

    // Shifts the sprite by the group's position and takes on the group's
    // opacity, scroll factor, cameras and clip rectangle.
    void preAdd(const MemberPtr& sprite) {
        if (!sprite) return;
        sprite->set_x(get_x() + sprite->get_x());
        sprite->set_y(get_y() + sprite->get_y());
        sprite->set_alpha(sprite->get_alpha() * get_alpha());
        if (sprite->scrollFactor && scrollFactor) {
            sprite->scrollFactor->set_x(scrollFactor->get_x());
            sprite->scrollFactor->set_y(scrollFactor->get_y());
            scrollFactor->putWeak();
        }
        sprite->set_cameras(_cameras);
        if (KtRect* clip = get_clipRect()) giveClipRect(*sprite, clip);
    }

    // The sprite itself, also when it was a member already or the group is
    // full (shifted all the same). A null sprite is refused with a warning.
    MemberPtr add(const MemberPtr& sprite) {
        if (!sprite) {
            KtGroupBase::warnNullMember();
            return nullptr;
        }
        if (!group) return sprite;
        preAdd(sprite);
        return group->add(sprite);
    }

    // A new group at the same place and size limit, holding clones of the
    // members. A member whose clone is not of class T is left out.
    std::shared_ptr<KtSprite> clone() override {
        auto copy = kite::make<KtTypedSpriteGroup<T>>(get_x(), get_y(), group ? group->get_maxSize() : 0);
        for (std::size_t i = 0; _sprites && i < _sprites->size(); ++i) {
            MemberPtr member = (*_sprites)[i];
            if (!member) continue;
            if (auto made = std::dynamic_pointer_cast<T>(member->clone())) copy->add(made);
        }
        return copy;
    }

    KtPropertyRef findProperty(std::string_view name) override {
        using Table = KtPropertyTable<KtTypedSpriteGroup>;
        static const Table table{
            Table::object("group", &KtTypedSpriteGroup::group),
            Table::other("directAlpha"),
        };
        if (auto found = table.find(this, name)) return found;
        return KtSpriteGroupBase::findProperty(name);
    }

    const char* className() const override { return "kite.group.KtTypedSpriteGroup"; }

protected:
    bool hasGroup() const override { return group != nullptr && _sprites != nullptr; }
    std::size_t spriteCount() const override { return _sprites ? _sprites->size() : 0; }
    std::shared_ptr<KtSprite> spriteAt(std::size_t index) const override { return (*_sprites)[index]; }
    int32_t groupLength() const override { return group ? group->length : 0; }
    KtGroupBase* memberGroup() override { return group.get(); }
    void updateMembers(double elapsed) override { group->update(elapsed); }
    void drawMembers() override { group->draw(); }
    void killMembers() override { group->kill(); }
    void reviveMembers() override { group->revive(); }
    void releaseGroup() override {
        group = KtDestroyUtil::destroy(group);
        _sprites = nullptr;
    }
};

// The engine's sprite group of plain sprites.
using KtSpriteGroup = KtTypedSpriteGroup<KtSprite>;

} // namespace kite
