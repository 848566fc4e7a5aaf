/*
 * Checks that weak references turn null together when their shared target is destroyed.
 * Re-pointing one or destroying another beforehand must not disturb those that still point at it.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/system/WeakRef.h"

TEST(WeakRef, TurnsNullWithItsTargetAndNoOther) {
    struct TThing : TReferable {};
    auto first = std::make_unique<TThing>();
    const auto second = std::make_unique<TThing>(*first);
    const TWeakRef<TThing> kept = first.get();
    TWeakRef<TThing> moved = kept;
    auto dropped = std::make_unique<TWeakRef<TThing>>(kept);
    const TWeakRef<TThing> copied = kept;
    moved = second.get();
    dropped.reset();
    EXPECT_EQ(copied.Get(), first.get());

    first.reset();
    EXPECT_FALSE(kept || copied);
    EXPECT_EQ(moved.Get(), second.get());
}
