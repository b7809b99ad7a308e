#pragma once
// The mouse wheel over a list box, a number box or a date box changes its
// value only while that control has the focus the person gave it (a click or
// the Tab key); otherwise the wheel goes to what holds the control, so a
// scrolled page scrolls on instead of changing a setting under the pointer.
// One rule for the whole program: an event filter of the application,
// installed once at start, before the first window.

namespace vq {

void installWheelFocusRule();

} // namespace vq
