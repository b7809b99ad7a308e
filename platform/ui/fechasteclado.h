#pragma once
// A date (or time) box takes digits typed over the part under its cursor,
// wherever the click, the Tab key or the arrows left the cursor: the first
// digit replaces the whole day, month or year, and the box goes on to the
// next part as each one is full. Without it a digit typed inside a full part
// is refused and the box seems to take only the arrow keys. One rule for the
// whole program: an event filter of the application, installed once at
// start, before the first window.

namespace vq {

void installDateTypingRule();

} // namespace vq
