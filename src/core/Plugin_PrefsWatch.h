// A change notification on one folder (alone, or with every folder below it) that lets a look at the
// preferences be answered as the last one was, at the cost of one non-blocking read, while no name,
// folder or attribute changed there. A watch is trusted once a whole look has run after it was made:
// every change after that look signals it.
//
// A notification reports changes to the names in its folder, never to what a link there leads to,
// and a link on the folder's path can be pointed elsewhere beneath it. So a watch is kept only while
// no folder on its path (the drive or share root aside) and nothing it watches is a symbolic link;
// with a link there, or where no watch can be made (a file system without notifications, a failed
// start), the caller looks on every call. A link made later changes a watched name, which signals the
// watch; the look that follows covers it again, and the links are looked for again.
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
    // folder anew, untrusted. Closed when no watch can be made there or a link is on its way.
    void cover(const ucstring& windowsFolder, bool withSubfolders);
    void close();

private:
    void* handle_ = nullptr;
    ucstring folder_;
    bool withSubfolders_ = false;
    bool trusted_ = false;
};
