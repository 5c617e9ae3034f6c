#pragma once
// How the process's heap gives memory back to the system.
namespace platform {

// Keeps up to a gigabyte of freed heap with the process for the next allocations
// instead of handing it back at once. Opening a design frees the old blocks and makes the new ones
// in the same moment; with the pages given back in between, every open faulted them in afresh,
// which was a third of its time. The peak stays what it was. Safe to call more than once.
void KeepFreedMemory();

}  // namespace platform
