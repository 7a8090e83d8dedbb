// A change notification on one folder (alone, or with every folder below it) that lets a look at the
// preferences be answered as the last one was, at the cost of one non-blocking read, while nothing
// changed there. A watch is trusted once a whole look has run after it was made: every change after
// that look signals it.
#pragma once

#include "text/StringFunctions.h"

class PrefsChangeWatch {
public:
    PrefsChangeWatch() = default;
    ~PrefsChangeWatch();
    PrefsChangeWatch(const PrefsChangeWatch&) = delete;
    PrefsChangeWatch& operator=(const PrefsChangeWatch&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    bool trusted() const { return handle_ != nullptr && trusted_; }
    // True when trusted and unsignalled. A signalled watch is re-armed before the caller looks again
    // (closed when it cannot be), so that a change made during that look signals it again.
    bool unchanged();
    // After a look: keeps a watch already on the same folder and trusts it; otherwise watches the
    // folder anew, untrusted (closed when no watch can be made there). Names, folders and attributes
    // are watched, and with `writesToo` the writing of files too.
    void cover(const ucstring& windowsFolder, bool withSubfolders, bool writesToo);
    // Trusts an open watch: the caller's look ran after it was made.
    void trust() { trusted_ = handle_ != nullptr; }
    void close();

private:
    void* handle_ = nullptr;
    ucstring folder_;
    bool withSubfolders_ = false;
    bool writesToo_ = false;
    bool trusted_ = false;
};
