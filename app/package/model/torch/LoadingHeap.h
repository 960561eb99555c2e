#pragma once
// glibc serves large blocks from its heap once it has seen a large block freed, and the hole a
// layer's read buffer leaves there rarely fits what comes next: loading a large model that way
// leaves a few hundred MB resident that nothing uses. While a model loads, large blocks are
// mapped and unmapped one by one instead. Afterwards blocks up to 32 MB come from the heap
// again, and the heap keeps what a run freed rather than give it back to the system: every run
// of a large model needs the same buffers again, and faulting them in anew costs time.
namespace quendal {

class LoadingHeap {
public:
    LoadingHeap();
    ~LoadingHeap();
    LoadingHeap(const LoadingHeap &) = delete;
    LoadingHeap &operator=(const LoadingHeap &) = delete;
};

} // namespace quendal
