// A buffer kept on the calling thread between uses for its room, so that a walk over a long chain of
// inserted menus does not grow its stack and chain anew at every show. Each use takes it empty (a
// use that ended by an exception may have left it filled); a use that starts while another runs on
// the same thread gets a buffer of its own.
#pragma once

#include <utility>

template <class Buffer>
class ThreadKeptBuffer {
public:
    ThreadKeptBuffer() : buffer_(std::move(kept())) { buffer_.clear(); }
    ThreadKeptBuffer(const ThreadKeptBuffer&) = delete;
    ThreadKeptBuffer& operator=(const ThreadKeptBuffer&) = delete;
    ~ThreadKeptBuffer() { kept() = std::move(buffer_); }

    Buffer& operator*() { return buffer_; }
    Buffer* operator->() { return &buffer_; }

private:
    static Buffer& kept() {
        static thread_local Buffer buffer;
        return buffer;
    }

    Buffer buffer_;
};
