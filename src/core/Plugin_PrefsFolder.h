// The way from the local application-data folder to the preference folder: "Qor", the product
// folder, "2.0".
#pragma once

#include "files/Qor_FileRef.h"

// Enters "Qor", the product folder and "2.0" below `ref` (the local application-data folder), making
// each one that is missing first when `create`. The product folder is "Mir Vel", or an existing
// "Mir_Vel" when no "Mir Vel" exists and `olderNameToo`. Answers whether all three were entered;
// `ref` is left at the deepest folder entered.
bool enterPreferenceFolder(QorFileRef* ref, bool create, bool olderNameToo);
