#pragma once

#include "kite/KtCamera.h"
#include "kite/KtError.h"
#include "kite/KtMake.h"
#include "kite/group/KtGroupBase.h"
#include "kite/group/KtTypedGroupIterator.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtSignal.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace kite {

// An ordered list of members with an optional maximum size, reuse of free
// slots and recycling of dead members; update, draw, kill, revive and
// destroy pass on to the members. Passes walk the live array by index and
// re-read its length, so members added during a pass are visited in it.
template <class T = KtBasic>
class KtTypedGroup : public KtGroupBase {
public:
    using MemberPtr = std::shared_ptr<T>;
    using Factory = std::function<MemberPtr()>;
    using Callback = std::function<void(const MemberPtr&)>;
    using MemberSignal = KtSignal1<MemberPtr>;

    // The slots, in order; null entries are free slots.
    std::vector<MemberPtr> members;
    // Created by nobody here; dispatched only when someone assigned them.
    std::shared_ptr<MemberSignal> _memberAdded;
    std::shared_ptr<MemberSignal> _memberRemoved;
    // Rotation index of recycle() on a full group.
    int32_t _marker = 0;

    void init(int32_t maxSize = 0) {
        _marker = 0;
        length = 0;
        KtBasic::init();
        members.clear();
        set_maxSize(maxSize);
        kiteType = TYPE_GROUP;
    }

    int32_t get_maxSize() const { return maxSize_; }

    // Shrinking cuts out the entry just below the new size until the group
    // fits: the first maxSize - 1 members and the last one survive.
    int32_t set_maxSize(int32_t value) {
        maxSize_ = absInt32(value);
        if (_marker >= maxSize_) _marker = 0;
        if (maxSize_ == 0 || destroyed_ || maxSize_ >= length) return maxSize_;
        while (length > maxSize_) {
            auto index = static_cast<std::size_t>(maxSize_ - 1);
            if (index >= members.size()) break;
            MemberPtr member = members[index];
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(index));
            if (member) {
                if (_memberRemoved) _memberRemoved->dispatch(member);
                member->destroy();
            }
            --length;
        }
        return maxSize_;
    }

    MemberPtr add(const MemberPtr& member) {
        if (!member) {
            warnNullMember();
            return nullptr;
        }
        if (destroyed_ || indexOf(member) >= 0) return member;
        int32_t index = getFirstNull();
        if (index < 0) {
            if (maxSize_ > 0 && length >= maxSize_) return member;
            members.push_back(member);
            ++length;
        } else {
            members[static_cast<std::size_t>(index)] = member;
            if (index >= length) length = index + 1;
        }
        if (_memberAdded) _memberAdded->dispatch(member);
        return member;
    }

    // Takes a member out; without splice its slot stays as a free slot.
    // The member is neither killed nor destroyed.
    MemberPtr remove(const MemberPtr& member, bool spliceOut = false) {
        if (destroyed_) return nullptr;
        int32_t index = indexOf(member);
        if (index < 0 || !member) return nullptr;
        if (spliceOut) {
            members.erase(members.begin() + index);
            --length;
        } else {
            members[static_cast<std::size_t>(index)] = nullptr;
        }
        if (_memberRemoved) _memberRemoved->dispatch(member);
        return member;
    }

    void clear() {
        length = 0;
        if (_memberRemoved) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                MemberPtr member = members[i];
                if (member) _memberRemoved->dispatch(member);
            }
        }
        members.clear();
    }

    int32_t getFirstNull() const {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!members[i]) return static_cast<int32_t>(i);
        }
        return -1;
    }

    // First member that does not exist. With no class given, exactClass
    // matches nothing.
    MemberPtr getFirstAvailable(bool exactClass = false) const {
        if (exactClass) return nullptr;
        return findFirst([](const MemberPtr&) { return true; });
    }

    // First member of class U (subclasses too, unless exactClass) that does
    // not exist.
    template <class U>
    MemberPtr getFirstAvailable(bool exactClass = false) const {
        return findFirst([exactClass](const MemberPtr& m) { return isOfClass<U>(m, exactClass); });
    }

    // A dead member brought back, or a new one from the factory; null when
    // there is neither. A full group hands out its slots in turn instead.
    MemberPtr recycle(const Factory& factory = {}, bool exactClass = false, bool reviveMember = true) {
        return recycleWith([this, exactClass] { return getFirstAvailable(exactClass); },
                           [&factory]() -> MemberPtr { return factory ? factory() : nullptr; }, reviveMember);
    }

    // As recycle(), looking for and making members of class U.
    template <class U>
    MemberPtr recycle(const Factory& factory = {}, bool exactClass = false, bool reviveMember = true) {
        return recycleWith([this, exactClass] { return getFirstAvailable<U>(exactClass); },
                           [&factory]() -> MemberPtr { return factory ? factory() : kite::make<U>(); },
                           reviveMember);
    }

    // Calls the callback on every non-null member; recursive visits the
    // members of nested groups first (those of class T).
    void forEach(const Callback& callback, bool recursive = false) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            MemberPtr member = members[i];
            if (!member) continue;
            if (!callback) throw KtError("KtGroup.forEach needs a callback");
            if (recursive) {
                if (KtGroupBase* nested = resolveGroup(member.get())) {
                    nested->forEachBasic(
                        [&callback](const std::shared_ptr<KtBasic>& basic) {
                            if (auto typed = std::dynamic_pointer_cast<T>(basic)) callback(typed);
                        },
                        true);
                }
            }
            callback(member);
        }
    }

    void forEachBasic(const BasicCallback& callback, bool recursive) override {
        for (std::size_t i = 0; i < members.size(); ++i) {
            MemberPtr member = members[i];
            if (!member) continue;
            if (recursive) {
                if (KtGroupBase* nested = resolveGroup(member.get())) nested->forEachBasic(callback, true);
            }
            callback(member);
        }
    }

    void killMembers() {
        for (std::size_t i = 0; i < members.size(); ++i) {
            MemberPtr member = members[i];
            if (member && member->get_exists()) member->kill();
        }
    }

    void reviveMembers() {
        for (std::size_t i = 0; i < members.size(); ++i) {
            MemberPtr member = members[i];
            if (member && !member->get_exists()) member->revive();
        }
    }

    KtTypedGroupIterator<T> iterator(typename KtTypedGroupIterator<T>::Filter filter = {}) const {
        return KtTypedGroupIterator<T>(members, std::move(filter));
    }

    void update(double elapsed) override {
        for (int32_t i = 0; i < length && static_cast<std::size_t>(i) < members.size(); ++i) {
            // Held for the call: a member may remove itself while it updates.
            MemberPtr member = members[static_cast<std::size_t>(i)];
            if (member && member->get_exists() && member->get_active()) member->update(elapsed);
        }
    }

    void draw() override {
        KtCameraListPtr previous = KtCamera::_defaultCameras;
        if (_cameras) KtCamera::_defaultCameras = _cameras;
        for (std::size_t i = 0; i < members.size(); ++i) {
            MemberPtr member = members[i];
            if (member && member->get_exists() && member->get_visible()) member->draw();
        }
        KtCamera::_defaultCameras = previous;
    }

    void kill() override {
        killMembers();
        KtBasic::kill();
    }

    void revive() override {
        reviveMembers();
        KtBasic::revive();
    }

    void destroy() override {
        KtBasic::destroy();
        KtDestroyUtil::destroy(_memberAdded.get());
        KtDestroyUtil::destroy(_memberRemoved.get());
        if (!destroyed_) {
            for (int32_t i = 0; i < length && static_cast<std::size_t>(i) < members.size(); ++i) {
                MemberPtr member = members[static_cast<std::size_t>(i)];
                if (member) member->destroy();
            }
        }
        members.clear();
        destroyed_ = true;
    }

    // True after destroy(): the member array is gone.
    bool isDestroyed() const { return destroyed_; }

    std::size_t slotCount() const override { return members.size(); }
    KtBasic* basicAt(std::size_t index) const override { return members[index].get(); }

    const char* className() const override { return "kite.group.KtTypedGroup"; }

private:
    static int32_t absInt32(int32_t value) {
        int64_t v = value;
        return static_cast<int32_t>(std::min<int64_t>(v < 0 ? -v : v, INT32_MAX));
    }

    template <class U>
    static bool isOfClass(const MemberPtr& member, bool exactClass) {
        if (exactClass) return typeid(*member) == typeid(U);
        return dynamic_cast<U*>(member.get()) != nullptr;
    }

    template <class Pred>
    MemberPtr findFirst(Pred pred) const {
        for (const MemberPtr& member : members) {
            if (member && !member->get_exists() && pred(member)) return member;
        }
        return nullptr;
    }

    int32_t indexOf(const MemberPtr& member) const {
        auto it = std::find(members.begin(), members.end(), member);
        return it == members.end() ? -1 : static_cast<int32_t>(it - members.begin());
    }

    template <class Find, class Make>
    MemberPtr recycleWith(Find find, Make make, bool reviveMember) {
        if (maxSize_ <= 0) {
            if (MemberPtr member = find()) {
                if (reviveMember) member->revive();
                return member;
            }
            MemberPtr made = make();
            return made ? add(made) : nullptr;
        }
        if (length < maxSize_) {
            MemberPtr made = make();
            return made ? add(made) : nullptr;
        }
        return rotate(make, reviveMember);
    }

    // Full group: the slot at the marker, in turn. A free slot there (left by
    // remove without splice) is filled with a new member when one can be made.
    template <class Make>
    MemberPtr rotate(Make make, bool reviveMember) {
        auto index = static_cast<std::size_t>(_marker);
        if (++_marker >= maxSize_) _marker = 0;
        if (index >= members.size()) return nullptr;
        MemberPtr member = members[index];
        if (!member) {
            member = make();
            if (!member) return nullptr;
            members[index] = member;
            if (_memberAdded) _memberAdded->dispatch(member);
            return member;
        }
        if (reviveMember) member->revive();
        return member;
    }

    int32_t maxSize_ = 0;
    bool destroyed_ = false;
};

// The engine's plain group of any engine objects.
using KtGroup = KtTypedGroup<KtBasic>;

} // namespace kite
