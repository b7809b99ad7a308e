// The stored properties of a control in a form's definition.
#include "controls/propertybag.h"
#include "platform/error.h"

#include <gtest/gtest.h>

using vq::controls::PropertyBag;

// A value equal to its default is not stored: PictureWidth 32 against 32 and the null URL drop
// out. Enabled stays because an invalid QVariant as default matches no value, and PicturePosition
// stays because 0 differs from 1.
TEST(PropertyBag, WriteLeavesOutDefaultsAndKeepsOrder)
{
    PropertyBag bag;
    bag.writeProperty("Caption", QString("Cobrar"), QString("btnCobrar"));
    bag.writeProperty("PictureWidth", 32, 32);
    bag.writeProperty("Enabled", true, QVariant());
    bag.writeProperty("URL", QString(), QString());
    bag.writeProperty("PicturePosition", 0, 1);
    EXPECT_EQ(bag.names(), QStringList({ "Caption", "Enabled", "PicturePosition" }));

    // Rewriting a key keeps its place; writing its default takes it out.
    bag.writeProperty("Caption", QString("Pagar"), QString("btnCobrar"));
    // Here 1 equals the default, so the 0 stored earlier must go too; otherwise a later read would
    // return the stale 0.
    bag.writeProperty("PicturePosition", 1, 1);
    EXPECT_EQ(bag.names(), QStringList({ "Caption", "Enabled" }));
    // The key was written as "Caption", so this read also checks that lookup ignores case.
    EXPECT_EQ(bag.readText("caption"), "Pagar");
    EXPECT_EQ(bag.readText("Missing", "por defecto"), "por defecto");
}

TEST(PropertyBag, TypedReads)
{
    const PropertyBag bag { { "Raised", -1 }, { "XPStyle", QString("True") }, { "Off", 0 }, { "Big", 40000 },
        { "Text", QString("abc") }, { "Back", qint32(-2147483633) }, { "Pos", QString("3") } };

    EXPECT_TRUE(bag.readBool("Raised", 0));
    EXPECT_TRUE(bag.readBool("XPStyle", 0));
    EXPECT_FALSE(bag.readBool("Off", 1));
    EXPECT_FALSE(bag.readBool("Enabled")); // missing without default: false
    EXPECT_TRUE(bag.readBool("Missing", true));

    // Text holding a number converts: "3" reads as 3, while "abc" below raises a type mismatch.
    EXPECT_EQ(bag.readInt16("Pos", 1), 3);
    EXPECT_EQ(bag.readInt16("Missing", 32), 32);
    // The signed Long -2147483633 and 0x8000000F share the same 32 bits.
    EXPECT_EQ(bag.readColor("Back", 0), 0x8000000Fu);

    try {
        // 40000 is above 32767, the largest 16-bit signed value, so the read must raise an error
        // rather than wrap to -25536.
        bag.readInt16("Big", 32);
        FAIL() << "no overflow";
    } catch (const vq::VqError& e) {
        EXPECT_EQ(e.numero(), vq::err::Overflow);
    }
    try {
        bag.readInt32("Text", 0);
        FAIL() << "no type mismatch";
    } catch (const vq::VqError& e) {
        EXPECT_EQ(e.numero(), vq::err::TypeMismatch);
    }
}
