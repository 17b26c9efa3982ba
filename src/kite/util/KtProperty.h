#pragma once

// Properties read and written by name (tweens, the slider's bound value, a
// sprite group's "group" field), through a small table per class.
//
// A class that exposes properties derives from IKtProperties (once, at the
// root of its hierarchy) and overrides findProperty with a function-local
// static table, falling back to its parent:
//
//   KtPropertyRef KtFoo::findProperty(std::string_view name) {
//       static const KtPropertyTable<KtFoo> table{
//           KtPropertyTable<KtFoo>::number("alpha", &KtFoo::get_alpha, &KtFoo::set_alpha),
//           KtPropertyTable<KtFoo>::number("ID", &KtFoo::get_ID),          // read-only
//           KtPropertyTable<KtFoo>::object("scale", &KtFoo::get_scale),    // child for "scale.x"
//           KtPropertyTable<KtFoo>::other("name"),                         // exists, not numeric
//       };
//       if (auto found = table.find(this, name)) return found;
//       return KtBar::findProperty(name);
//   }
//
// Numbers are read through the getter and written through the (virtual)
// setter, so subclasses see every change; Int setters receive the value
// through the checked toInt32. Dotted paths are resolved with
// resolvePropertyPath, which gives the object owning the last segment; its
// read/write raise the engine's texts for missing and non-numeric names.

#include "kite/KtError.h"
#include "kite/math/KtNumeric.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kite {

class IKtProperties;

enum class KtPropertyKind { Missing, Number, Object, Other };

// A child object reached through a property; keep holds it alive when it is
// shared-owned (pooled points need no keeping).
struct KtPropertyChild {
    IKtProperties* object = nullptr;
    std::shared_ptr<void> keep;
};

// One entry of a class's table; self is the object as the table's class.
class KtPropertyAccess {
public:
    explicit KtPropertyAccess(KtPropertyKind kind) : kind_(kind) {}
    virtual ~KtPropertyAccess() = default;
    KtPropertyKind kind() const { return kind_; }
    virtual double get(void*) const { return std::nan(""); }
    virtual bool writable() const { return false; }
    virtual void set(void*, double) const {}
    virtual KtPropertyChild child(void*) const { return {}; }

private:
    KtPropertyKind kind_;
};

// What findProperty found: an entry bound to its object, or nothing.
class KtPropertyRef {
public:
    KtPropertyRef() = default;
    KtPropertyRef(const KtPropertyAccess* access, void* self) : access_(access), self_(self) {}

    explicit operator bool() const { return access_ != nullptr; }
    KtPropertyKind kind() const { return access_ ? access_->kind() : KtPropertyKind::Missing; }
    double get() const { return kind() == KtPropertyKind::Number ? access_->get(self_) : std::nan(""); }
    bool writable() const { return kind() == KtPropertyKind::Number && access_->writable(); }
    // Does nothing unless writable().
    void set(double value) const {
        if (writable()) access_->set(self_, value);
    }
    KtPropertyChild child() const { return kind() == KtPropertyKind::Object ? access_->child(self_) : KtPropertyChild{}; }

private:
    const KtPropertyAccess* access_ = nullptr;
    void* self_ = nullptr;
};

class IKtProperties {
public:
    virtual ~IKtProperties() = default;
    // The property of this name, or a Missing ref.
    virtual KtPropertyRef findProperty(std::string_view) { return {}; }
};

template <class T>
class KtPropertyTable {
public:
    struct Entry {
        std::string name;
        std::unique_ptr<KtPropertyAccess> access;
    };

    template <class... Entries>
    explicit KtPropertyTable(Entries&&... entries) {
        (entries_.push_back(std::forward<Entries>(entries)), ...);
    }

    KtPropertyRef find(T* self, std::string_view name) const {
        for (const auto& entry : entries_) {
            if (entry.name == name) return KtPropertyRef(entry.access.get(), static_cast<void*>(self));
        }
        return {};
    }

    // Getter and optional setter: member functions or one data member.
    template <class Getter, class Setter = std::nullptr_t>
    static Entry number(std::string name, Getter getter, Setter setter = nullptr) {
        return {std::move(name), std::make_unique<NumberAccess<Getter, Setter>>(getter, setter)};
    }

    // A child object for dotted paths; the getter returns a pointer or a
    // shared_ptr to something derived from IKtProperties.
    template <class Getter>
    static Entry object(std::string name, Getter getter) {
        return {std::move(name), std::make_unique<ObjectAccess<Getter>>(getter)};
    }

    // A property that exists but holds no number (text, flags, functions).
    static Entry other(std::string name) {
        return {std::move(name), std::make_unique<KtPropertyAccess>(KtPropertyKind::Other)};
    }

private:
    template <class V>
    static V fromDouble(double value) {
        if constexpr (std::is_floating_point_v<V>) {
            return static_cast<V>(value);
        } else {
            static_assert(std::is_same_v<V, int32_t> || std::is_same_v<V, int>, "numeric properties are double or int32");
            return toInt32(value);
        }
    }

    template <class M>
    struct SetterArg;
    template <class R, class C, class A>
    struct SetterArg<R (C::*)(A)> { using type = std::decay_t<A>; };
    template <class R, class C, class A>
    struct SetterArg<R (C::*)(A) noexcept> { using type = std::decay_t<A>; };

    template <class Getter, class Setter>
    class NumberAccess : public KtPropertyAccess {
    public:
        NumberAccess(Getter g, Setter s) : KtPropertyAccess(KtPropertyKind::Number), getter_(g), setter_(s) {}
        double get(void* self) const override {
            return static_cast<double>(std::invoke(getter_, *static_cast<T*>(self)));
        }
        bool writable() const override {
            return std::is_member_object_pointer_v<Getter> || !std::is_same_v<Setter, std::nullptr_t>;
        }
        void set(void* self, double value) const override {
            T& object = *static_cast<T*>(self);
            if constexpr (!std::is_same_v<Setter, std::nullptr_t>) {
                std::invoke(setter_, object, fromDouble<typename SetterArg<Setter>::type>(value));
            } else if constexpr (std::is_member_object_pointer_v<Getter>) {
                using V = std::decay_t<decltype(object.*getter_)>;
                object.*getter_ = fromDouble<V>(value);
            }
        }

    private:
        Getter getter_;
        Setter setter_;
    };

    template <class Getter>
    class ObjectAccess : public KtPropertyAccess {
    public:
        explicit ObjectAccess(Getter g) : KtPropertyAccess(KtPropertyKind::Object), getter_(g) {}
        KtPropertyChild child(void* self) const override {
            auto value = std::invoke(getter_, *static_cast<T*>(self));
            if constexpr (std::is_pointer_v<decltype(value)>) {
                return {static_cast<IKtProperties*>(value), nullptr};
            } else {
                IKtProperties* raw = value.get();
                return {raw, std::move(value)};
            }
        }

    private:
        Getter getter_;
    };

    std::vector<Entry> entries_;
};

// The object owning the last segment of a dotted path, and that segment.
class KtPropertyTarget {
public:
    KtPropertyTarget() = default;
    KtPropertyTarget(KtPropertyChild object, std::string field) : object_(std::move(object)), field_(std::move(field)) {}

    IKtProperties* object() const { return object_.object; }
    const std::string& field() const { return field_; }

    // The number, or KtError: "The object does not have the property "f""
    // when missing (or an empty child), "The property "f" is not numeric."
    // when it holds no number.
    double read() const;
    // Writes through the setter; the same errors, and "The property "f" is
    // read-only." for a property without setter.
    void write(double value) const;

private:
    KtPropertyRef ref() const;
    KtPropertyChild object_;
    std::string field_;
};

// Walks every segment but the last from root. A segment that does not lead
// to an object raises KtError "The object does not have the property "seg" in
// "path"". The last segment is not looked at here.
KtPropertyTarget resolvePropertyPath(IKtProperties& root, std::string_view path);

} // namespace kite
