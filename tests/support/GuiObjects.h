// How many GDI objects and icons the test process holds, to see a window or dialog leave some behind.
//
//     long icons = testing_support::IconCount();
//     ...open and close the dialog a few times...
//     EXPECT_EQ(testing_support::IconCount(), icons);
//
// GDI objects: the system's count (GetGuiResources) where it keeps one. Wine answers nothing there, and its table
// is then walked instead, as are the user handles for icons (the system counts those only with every other user
// object): a handle number with an empty upper half names the table entry whatever its generation.
#pragma once

namespace testing_support {

long GdiObjectCount();
long IconCount();

} // namespace testing_support
