/*
 * Pins down a pointer wrapper that cannot hold null, first through what compiles and then through
 * who keeps the object alive. The static assertions fix the allowed constructions; the tests
 * follow a borrowed local and a shared object, using use counts and a weak_ptr as witnesses.
 */
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include <gtest/gtest.h>

#include "app/foundation/values/Required.h"

using namespace quendal;

namespace {

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

struct Services {
    Required<Base> base;
    std::shared_ptr<Base> optional;
};

// Leaving a required service out, or handing it a null literal, does not compile.
static_assert(!std::is_default_constructible_v<Required<Base>>);
// The Required member alone takes away the default constructor; the plain shared_ptr beside it
// could start out null.
static_assert(!std::is_default_constructible_v<Services>);
static_assert(!std::is_constructible_v<Required<Base>, std::nullptr_t>);
// A raw pointer may be null, so a borrowed object has to come as a reference.
static_assert(!std::is_constructible_v<Required<Base>, Base *>);
static_assert(std::is_constructible_v<Required<Base>, Derived &>);
static_assert(std::is_constructible_v<Required<Base>, std::shared_ptr<Derived>>);
static_assert(std::is_constructible_v<Required<Base>, Required<Derived>>);
static_assert(!std::is_constructible_v<Required<Derived>, Required<Base>>);

} // namespace

TEST(Required, ABorrowedObjectIsSharedWithoutBeingOwned)
{
    Derived object;
    const Services services{.base = object};
    EXPECT_EQ(services.base.get(), &object);
    EXPECT_EQ(&*services.base, &object);
    // No control block: nothing deletes the object when the last holder goes.
    EXPECT_EQ(services.base.shared().use_count(), 0);
    EXPECT_EQ(services.base.shared().get(), &object);
}

TEST(Required, ASharedObjectIsKeptAliveByItsHolders)
{
    std::weak_ptr<Base> watch;
    {
        std::optional<Required<Base>> held;
        {
            auto object = std::make_shared<Derived>();
            watch = object;
            // Once the inner block ends, held is the sole owner, since watch does not count as
            // one.
            held.emplace(object);
        }
        EXPECT_FALSE(watch.expired());
        const Required<Base> copy = *held;
        held.reset();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(copy.shared(), watch.lock());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(Required, ANullSharedPointerIsRefusedWhereItIsHandedOver)
{
    // A typed but empty shared_ptr compiles, so this null can only be caught at run time.
    EXPECT_THROW((void)Required<Base>(std::shared_ptr<Derived>()), std::invalid_argument);
    EXPECT_THROW((void)(Services{.base = std::shared_ptr<Base>()}), std::invalid_argument);
}
