// Hands the path code (which cannot link the core) the core store for its volume caches and the
// debug log. qorConfigInit calls it; calling it again changes nothing.
#pragma once

void registerQorFileRefServices();
