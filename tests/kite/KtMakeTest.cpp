#include "kite/KtMake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Base::init calls a virtual hook, as engine constructors call initVars and
// setters; the most derived override must run, and only once.
class Base {
public:
    virtual ~Base() = default;
    void init(int v) {
        value = v;
        initVars();
    }
    virtual void initVars() { trace.push_back("Base"); }
    int value = 0;
    std::vector<std::string> trace;
};

class Middle : public Base {
public:
    void initVars() override { trace.push_back("Middle"); }
};

class Leaf : public Middle {
public:
    void init(int v, std::string n) {
        Middle::init(v);
        name = std::move(n);
    }
    void initVars() override { trace.push_back("Leaf"); }
    std::string name;
};

class Plain {
public:
    int x = 7;
};

} // namespace

TEST(KtMake, InitReachesMostDerivedOverrideOnce) {
    auto leaf = kite::make<Leaf>(3, "leaf");
    EXPECT_EQ(leaf->value, 3);
    EXPECT_EQ(leaf->name, "leaf");
    EXPECT_EQ(leaf->trace, std::vector<std::string>{"Leaf"});
}

TEST(KtMake, InheritedInitIsUsedWhenClassHasNone) {
    auto middle = kite::make<Middle>(5);
    EXPECT_EQ(middle->value, 5);
    EXPECT_EQ(middle->trace, std::vector<std::string>{"Middle"});
}

TEST(KtMake, ClassWithoutInitIsJustMade) {
    auto plain = kite::make<Plain>();
    EXPECT_EQ(plain->x, 7);
    EXPECT_EQ(plain.use_count(), 1);
}

namespace {

// init, unlike a constructor, may hand out shared references to the object.
class SelfRegistering : public std::enable_shared_from_this<SelfRegistering> {
public:
    void init(std::vector<std::weak_ptr<SelfRegistering>>* registry) { registry->push_back(shared_from_this()); }
};

} // namespace

TEST(KtMake, InitMayUseSharedFromThis) {
    std::vector<std::weak_ptr<SelfRegistering>> registry;
    auto object = kite::make<SelfRegistering>(&registry);
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0].lock(), object);
}
