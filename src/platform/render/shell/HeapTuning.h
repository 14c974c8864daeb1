// Process-wide allocator settings for a program that draws frames.
#pragma once

namespace vl {

// Keeps freed heap memory in the process across frames instead of handing it back to the system
// after each one: otherwise the drawing thread pays page faults and heap trimming every frame for
// the same buffers. Call once at start-up, before the first frame.
void KeepHeapAcrossFrames();

}  // namespace vl
