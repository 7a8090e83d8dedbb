// What the disk operations share: the target of an operation (the referenced item, or its child of a
// non-empty name), sorted by isValid, and the platform's failure text.
#pragma once

#include "files/Qor_FileRef.h"

#include <exception>

struct QorDiskTarget {
    bool valid = false;    // isValid answered true
    bool refDir = false;   // the reference is an existing folder
    bool refFile = false;  // the reference is an existing file
    bool hasName = false;
    ucstring name;         // the child name as the caller gave it
    ucstring item;         // the reference's last component, internal form
    ucstring path;         // Windows form of the target
    bool isDir = false;    // the target exists as a folder
    bool isFile = false;   // the target exists as a file
};

QorDiskTarget qorDiskTarget(QorFileRef& ref, const ucstring* childName);

// The platform's message of the exception being handled, or "Unknown Exception.".
ucstring qorPlatformText(std::exception_ptr failure);
ucstring qorYesNo(bool value);
