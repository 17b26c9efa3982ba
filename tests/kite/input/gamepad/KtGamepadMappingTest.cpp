/*
 * Checks how a controller-independent input id becomes the raw id of a control on one particular
 * controller model. The expected numbers stand in two literal tables, one for models built without
 * an attachment and one for the two Wii models in three attachments. The sweeps ask getRawID for a
 * range of ids and compare the answer with the table, where a missing row counts as -1. The
 * remaining tests cover stick selection, support flags and flipped axes. The stick objects are
 * shared mutable statics that the mappings refer to, so they must be initialised before a mapping
 * is made and restored after a test changes them.
 */
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/MayflashWiiRemoteID.h"
#include "kite/input/gamepad/id/SwitchJoyconRightID.h"
#include "kite/input/gamepad/id/WiiRemoteID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/gamepad/mappings/LogitechMapping.h"
#include "kite/input/gamepad/mappings/MFiMapping.h"
#include "kite/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/OUYAMapping.h"
#include "kite/input/gamepad/mappings/PS4Mapping.h"
#include "kite/input/gamepad/mappings/PSVitaMapping.h"
#include "kite/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "kite/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "kite/input/gamepad/mappings/SwitchProMapping.h"
#include "kite/input/gamepad/mappings/WiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/XInputMapping.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace kite;
using ID = KtGamepadInputID;

namespace {

class KtGamepadMappingTest : public ::testing::Test {
protected:
    // Mappings take their sticks from the statics, so these must be in place before a test builds
    // one.
    void SetUp() override { initStatics(); }
    // The last test rewrites one static stick and nulls another. Resetting here keeps such changes
    // from reaching whichever suite runs next in the same process.
    void TearDown() override { initStatics(); }
};

// One row per input id, one column per model, as the tables are written.
struct RowA {
    int id;
    // The column number is also the index into tableAMappings() and kTableANames, so a new model
    // has to be added at the same position in all three. -1 means that the model has no control
    // for the id.
    std::array<int, 9> raw;  // XInput PS4 PSVita OUYA Logitech MFi SwitchPro JoyconL JoyconR
};

// Stick directions are numbered up, down, left, right, while the rows below run up, right, down,
// left. The XInput left stick therefore reads 21, 24, 22, 23 down its column, and its right stick
// continues at 25. The start differs by model: 22 for PS4, 23 for OUYA and 24 for Logitech. GUIDE
// holds 16777234 and -5 for two models; the mapping hands such values out unchanged, and the
// gamepad's button lookup is what turns them away.
const std::vector<RowA> kTableA = {
    {ID::A, {6, 6, 6, 6, 1, 6, 6, 6, 6}},
    {ID::B, {7, 7, 7, 7, 2, 7, 7, 7, 7}},
    {ID::X, {8, 8, 8, 8, 0, 8, 8, 8, 8}},
    {ID::Y, {9, 9, 9, 9, 3, 9, 9, 9, 9}},
    {ID::LEFT_SHOULDER, {15, 15, 15, 15, 4, 15, 15, 15, 15}},
    {ID::RIGHT_SHOULDER, {16, 16, 16, 16, 5, 16, 16, 16, 16}},
    {ID::BACK, {10, 10, 10, -1, 8, 10, 10, -1, -1}},
    {ID::START, {12, 12, 12, -1, 9, 12, 12, 12, 12}},
    {ID::LEFT_STICK_PRESS, {13, 13, -1, 13, 10, 13, 13, 13, 13}},
    {ID::RIGHT_STICK_PRESS, {14, 14, -1, 14, 11, 14, 14, -1, -1}},
    {ID::GUIDE, {-1, 11, -1, 16777234, -5, 11, 11, -1, 11}},
    {ID::DPAD_UP, {17, 17, 17, 17, 16, 17, 17, -1, -1}},
    {ID::DPAD_DOWN, {18, 18, 18, 18, 17, 18, 18, -1, -1}},
    {ID::DPAD_LEFT, {19, 19, 19, 19, 18, 19, 19, -1, -1}},
    {ID::DPAD_RIGHT, {20, 20, 20, 20, 19, 20, 20, -1, -1}},
    {ID::LEFT_TRIGGER, {4, 4, -1, 4, 6, 4, 4, 4, -1}},
    {ID::RIGHT_TRIGGER, {5, 5, -1, 5, 7, 5, 5, -1, 5}},
    {ID::EXTRA_BUTTON_0, {-1, -1, -1, -1, -1, -1, 21, 10, 10}},
    // Stick directions, up right down left.
    {ID::LEFT_STICK_UP, {21, 22, 21, 23, 24, 21, 22, 22, 22}},
    {ID::LEFT_STICK_RIGHT, {24, 25, 24, 26, 27, 24, 25, 25, 25}},
    {ID::LEFT_STICK_DOWN, {22, 23, 22, 24, 25, 22, 23, 23, 23}},
    {ID::LEFT_STICK_LEFT, {23, 24, 23, 25, 26, 23, 24, 24, 24}},
    {ID::RIGHT_STICK_UP, {25, 26, 25, 27, 28, 25, 26, -1, -1}},
    {ID::RIGHT_STICK_RIGHT, {28, 29, 28, 30, 31, 28, 29, -1, -1}},
    {ID::RIGHT_STICK_DOWN, {26, 27, 26, 28, 29, 26, 27, -1, -1}},
    {ID::RIGHT_STICK_LEFT, {27, 28, 27, 29, 30, 27, 28, -1, -1}},
};

struct RowB {
    int id;
    // Columns 0 to 2 belong to the Wii remote and 3 to 5 to Mayflash, both in the order none,
    // nunchuk, classic. A on a Wii remote with a nunchuk is column 1, which is 9; A on Mayflash
    // with a classic controller is column 5, which is 10.
    std::array<int, 6> raw;  // Wii: none nunchuk classic, Mayflash: none nunchuk classic
};

// The same id can move when the attachment changes. Without one, the Wii remote's direction pad is
// read as a stick, so DPAD_UP to DPAD_RIGHT are the stick directions 22 to 25; with a nunchuk or
// classic controller they become the plain controls 5 to 8.
const std::vector<RowB> kTableB = {
    {ID::A, {11, 9, 10, 10, 10, 10}},
    {ID::B, {12, 10, 9, 11, 11, 11}},
    {ID::X, {9, 13, 11, 8, 8, 8}},
    {ID::Y, {10, 14, 12, 9, 9, 9}},
    {ID::LEFT_SHOULDER, {-1, 11, 15, -1, 15, 14}},
    {ID::RIGHT_SHOULDER, {-1, -1, 16, -1, -1, 15}},
    {ID::BACK, {14, 16, 18, 12, 12, 16}},
    {ID::START, {13, 15, 17, 13, 13, 17}},
    {ID::GUIDE, {15, 17, 19, 19, 19, 19}},
    {ID::DPAD_UP, {22, 5, 5, 22, 4, 4}},
    {ID::DPAD_DOWN, {23, 6, 6, 23, 5, 5}},
    {ID::DPAD_LEFT, {24, 7, 7, 24, 6, 6}},
    {ID::DPAD_RIGHT, {25, 8, 8, 25, 7, 7}},
    {ID::LEFT_TRIGGER, {-1, 12, 13, -1, 14, 12}},
    {ID::RIGHT_TRIGGER, {-1, -1, 14, -1, -1, 13}},
    {ID::TILT_PITCH, {2, 3, -1, -1, -1, -1}},
    {ID::TILT_ROLL, {3, 2, -1, -1, -1, -1}},
    {ID::POINTER_X, {-1, -1, -1, -1, 2, -1}},
    {ID::POINTER_Y, {-1, -1, -1, -1, 3, -1}},
    {ID::EXTRA_BUTTON_0, {-1, -1, 20, -1, -1, -1}},
    {ID::EXTRA_BUTTON_1, {-1, -1, 21, -1, -1, -1}},
    {ID::LEFT_STICK_UP, {-1, 28, 28, -1, 26, 26}},
    {ID::LEFT_STICK_RIGHT, {-1, 31, 31, -1, 29, 29}},
    {ID::LEFT_STICK_DOWN, {-1, 29, 29, -1, 27, 27}},
    {ID::LEFT_STICK_LEFT, {-1, 30, 30, -1, 28, 28}},
    {ID::RIGHT_STICK_UP, {-1, -1, 32, -1, -1, 26}},
    {ID::RIGHT_STICK_RIGHT, {-1, -1, 35, -1, -1, 29}},
    {ID::RIGHT_STICK_DOWN, {-1, -1, 33, -1, -1, 27}},
    {ID::RIGHT_STICK_LEFT, {-1, -1, 34, -1, -1, 28}},
};

// Builds fresh mappings in the column order of RowA, so that index m picks the model whose
// expected values are in raw[m].
std::vector<KtGamepadMappingPtr> tableAMappings() {
    return {make<XInputMapping>(),   make<PS4Mapping>(),       make<PSVitaMapping>(),
            make<OUYAMapping>(),     make<LogitechMapping>(),  make<MFiMapping>(),
            make<SwitchProMapping>(), make<SwitchJoyconLeftMapping>(), make<SwitchJoyconRightMapping>()};
}

// Labels for failure messages, in the same order as tableAMappings(); a wrong order would blame
// the wrong model without failing any test.
const char* const kTableANames[] = {"XInput", "PS4", "PSVita", "OUYA", "Logitech",
                                    "MFi", "SwitchPro", "JoyconLeft", "JoyconRight"};

// -1 wherever a table has no row for the id.
template <class Row, std::size_t N>
int expectedRaw(const std::vector<Row>& table, int id, std::size_t column) {
    // The first matching row wins, so a second row for the same id would be silently ignored. The
    // column is not range checked and must be below N.
    for (const Row& row : table) {
        if (row.id == id) return row.raw[column];
    }
    // This equals the value the tables use for an absent control, so an unlisted id and a listed
    // -1 are expected to behave alike.
    return -1;
}

} // namespace

// The sweep also visits ids without a row, negative ones included. A mapping that answers for an
// id it should not know fails here just as one with a wrong number does.
TEST_F(KtGamepadMappingTest, TableAOfEveryModelForEveryId) {
    auto mappings = tableAMappings();
    for (std::size_t m = 0; m < mappings.size(); ++m) {
        for (int id = -3; id <= 45; ++id) {
            // The extra parentheses are needed because the comma in <RowA, 9> would otherwise
            // split the macro's arguments.
            EXPECT_EQ(mappings[m]->getRawID(id), (expectedRaw<RowA, 9>(kTableA, id, m)))
                << kTableANames[m] << " id " << id;
        }
    }
}

TEST_F(KtGamepadMappingTest, TableBOfBothWiiModelsInEveryAttachment) {
    // This order follows the columns of RowB, not the enum's own numbering, in which WII_NUNCHUCK
    // is 0 and NONE is 2. Indexing the table by the enum value would compare the wrong columns.
    const KtGamepadAttachment attachments[] = {KtGamepadAttachment::NONE, KtGamepadAttachment::WII_NUNCHUCK,
                                               KtGamepadAttachment::WII_CLASSIC_CONTROLLER};
    for (std::size_t a = 0; a < 3; ++a) {
        auto wii = make<WiiRemoteMapping>(attachments[a]);
        auto mayflash = make<MayflashWiiRemoteMapping>(attachments[a]);
        for (int id = -3; id <= 45; ++id) {
            EXPECT_EQ(wii->getRawID(id), (expectedRaw<RowB, 6>(kTableB, id, a))) << "Wii " << a << " id " << id;
            // Mayflash columns start at 3, so the classic controller, a = 2, is checked against
            // column 5.
            EXPECT_EQ(mayflash->getRawID(id), (expectedRaw<RowB, 6>(kTableB, id, 3 + a)))
                << "Mayflash " << a << " id " << id;
        }
    }
}

TEST_F(KtGamepadMappingTest, TableOperationsIgnoreTheAttachment) {
    auto wii = make<WiiRemoteMapping>();
    // The mapping has no attachment, yet the nunchuk lookup gives 3 for TILT_PITCH and the default
    // lookup gives 2. Each of these methods answers from its own table, and getRawID is the one
    // that follows the attachment.
    EXPECT_EQ(wii->getRawNunchuk(ID::TILT_PITCH), 3);
    EXPECT_EQ(wii->getRawClassicController(ID::EXTRA_BUTTON_1), 21);
    EXPECT_EQ(wii->getRawDefault(ID::TILT_PITCH), 2);
    // The reverse case: a mapping set to the classic controller is asked for its nunchuk and
    // default numbers.
    auto mayflash = make<MayflashWiiRemoteMapping>(KtGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(mayflash->getRawNunchuk(ID::POINTER_X), 2);
    EXPECT_EQ(mayflash->getRawDefault(ID::DPAD_UP), 22);
}

TEST_F(KtGamepadMappingTest, SticksAndSupportFlags) {
    struct Case {
        KtGamepadMappingPtr mapping;
        bool hasRight, motion, pointer;
    };
    auto mappings = tableAMappings();
    // These three arrays are indexed like kTableANames. The two single Joy-Cons, in the last two
    // places, are the models without a right stick.
    const bool right[] = {true, true, true, true, true, true, true, false, false};
    const bool motion[] = {false, true, false, false, false, false, true, true, true};
    const bool pointer[] = {false, true, false, false, false, false, false, false, false};
    for (std::size_t m = 0; m < mappings.size(); ++m) {
        SCOPED_TRACE(kTableANames[m]);
        EXPECT_TRUE(mappings[m]->leftStick);
        EXPECT_EQ(mappings[m]->rightStick != nullptr, right[m]);
        EXPECT_EQ(mappings[m]->supportsMotion, motion[m]);
        EXPECT_EQ(mappings[m]->supportsPointer, pointer[m]);
        // The comparison is by pointer, so getAnalogStick must return the very stick held in the
        // member. For a model without a right stick both sides are null.
        EXPECT_EQ(mappings[m]->getAnalogStick(ID::LEFT_ANALOG_STICK), mappings[m]->leftStick);
        EXPECT_EQ(mappings[m]->getAnalogStick(ID::RIGHT_ANALOG_STICK), mappings[m]->rightStick);
        // A button id names no stick and gives null.
        EXPECT_EQ(mappings[m]->getAnalogStick(ID::A), nullptr);
        EXPECT_EQ(mappings[m]->get_attachment(), KtGamepadAttachment::NONE);
    }
    // The mapping holds the static stick itself rather than a copy, so a change to that stick is
    // seen by every mapping that shares it.
    EXPECT_EQ(make<XInputMapping>()->leftStick, XInputID::LEFT_ANALOG_STICK);
    auto joyconRight = make<SwitchJoyconRightMapping>();
    EXPECT_EQ(joyconRight->getAnalogStick(ID::LEFT_ANALOG_STICK), SwitchJoyconRightID::LEFT_ANALOG_STICK);
    EXPECT_EQ(joyconRight->getAnalogStick(ID::RIGHT_ANALOG_STICK), nullptr);

    // The two Wii models have opposite flags: the plain remote supports motion but no pointer, the
    // Mayflash one a pointer but no motion.
    auto wii = make<WiiRemoteMapping>();
    EXPECT_TRUE(wii->supportsMotion);
    EXPECT_FALSE(wii->supportsPointer);
    auto mayflash = make<MayflashWiiRemoteMapping>();
    EXPECT_FALSE(mayflash->supportsMotion);
    EXPECT_TRUE(mayflash->supportsPointer);
}

TEST_F(KtGamepadMappingTest, WiiSticksFollowTheAttachment) {
    // A remote without an extension reports its own pad as the left stick,
    // so its direction pad works.
    auto plain = make<WiiRemoteMapping>();
    EXPECT_EQ(plain->get_attachment(), KtGamepadAttachment::NONE);
    EXPECT_EQ(plain->leftStick, WiiRemoteID::REMOTE_DPAD);
    EXPECT_EQ(plain->rightStick, nullptr);

    // An attachment passed at construction must pick the sticks at once, without a later
    // set_attachment().
    auto wii = make<WiiRemoteMapping>(KtGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(wii->leftStick, WiiRemoteID::LEFT_ANALOG_STICK);
    EXPECT_EQ(wii->rightStick, WiiRemoteID::RIGHT_ANALOG_STICK);
    EXPECT_EQ(wii->getRawID(ID::DPAD_UP), 5);
    // Changing the attachment has to replace both sticks as well as the table. The right stick is
    // dropped, and DPAD_UP goes from control 5 to stick direction 22.
    EXPECT_EQ(wii->set_attachment(KtGamepadAttachment::NONE), KtGamepadAttachment::NONE);
    EXPECT_EQ(wii->leftStick, WiiRemoteID::REMOTE_DPAD);
    EXPECT_EQ(wii->rightStick, nullptr);
    EXPECT_EQ(wii->getRawID(ID::DPAD_UP), 22);
    // A nunchuk brings one stick, so the left one returns while the right one stays null.
    wii->set_attachment(KtGamepadAttachment::WII_NUNCHUCK);
    EXPECT_EQ(wii->leftStick, WiiRemoteID::LEFT_ANALOG_STICK);
    EXPECT_EQ(wii->rightStick, nullptr);

    auto mayflash = make<MayflashWiiRemoteMapping>(KtGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(mayflash->leftStick, MayflashWiiRemoteID::LEFT_ANALOG_STICK);
    EXPECT_EQ(mayflash->rightStick, MayflashWiiRemoteID::RIGHT_ANALOG_STICK);
}

TEST_F(KtGamepadMappingTest, FlippedAxes) {
    auto vita = make<PSVitaMapping>();
    auto wii = make<WiiRemoteMapping>();
    auto mayflash = make<MayflashWiiRemoteMapping>();
    auto xinput = make<XInputMapping>();
    // The range includes -1 and numbers beyond the flipped axes, for which the answer must be a
    // plain false.
    for (int axis = -1; axis <= 6; ++axis) {
        EXPECT_EQ(vita->isAxisFlipped(axis), axis == 1 || axis == 3) << axis;
        EXPECT_EQ(wii->isAxisFlipped(axis), axis == 4) << axis;
        EXPECT_FALSE(mayflash->isAxisFlipped(axis)) << axis;
        EXPECT_FALSE(xinput->isAxisFlipped(axis)) << axis;
    }
}

TEST_F(KtGamepadMappingTest, StickDirectionsAreReadFromTheStaticsAtEachCall) {
    auto xinput = make<XInputMapping>();
    // Changed after the mapping was built, so the 40 below can come back only if the mapping reads
    // the stick at call time instead of keeping the numbers it started with.
    XInputID::LEFT_ANALOG_STICK->rawUp = 40;
    EXPECT_EQ(xinput->getRawID(ID::LEFT_STICK_UP), 40);
    // A null static stick yields -1, although the mapping was constructed while the stick still
    // existed.
    XInputID::RIGHT_ANALOG_STICK = nullptr;
    EXPECT_EQ(xinput->getRawID(ID::RIGHT_STICK_UP), -1);
}
