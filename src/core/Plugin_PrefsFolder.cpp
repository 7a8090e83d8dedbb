/*
 * Walks a QorFileRef down through "Qor", the product folder and "2.0", entering each step in place
 * and creating it when asked.
 */
#include "core/Plugin_PrefsFolder.h"

namespace {

// Enters (making when asked) the child folder of that name.
bool enterFolder(QorFileRef* ref, const ucstring& name, bool create) {
    if (!ref->dirExists(&name)) {
        // When a step fails, `ref` stays at the last folder entered, not where it started.
        if (!create || !ref->createDir(&name)) return false;
    }
    ref->addItem(name);
    return true;
}

}  // namespace

bool enterPreferenceFolder(QorFileRef* ref, bool create, bool olderNameToo) {
    if (!enterFolder(ref, L"Qor", create)) return false;
    const ucstring product(L"Mir Vel"), olderProduct(L"Mir_Vel");
    if (ref->dirExists(&product)) {
        ref->addItem(product);
    } else if (olderNameToo && ref->dirExists(&olderProduct)) {
        ref->addItem(olderProduct);
    } else if (!enterFolder(ref, product, create)) {
        return false;
    }
    return enterFolder(ref, L"2.0", create);
}
