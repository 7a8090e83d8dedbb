// Hands the path code (which cannot link the core) the core store for its volume caches and the
// debug log, and the streams the host's text object (registerQorStreamHostText). qorConfigInit calls
// it; calling it again changes nothing.
#pragma once

void registerQorFileRefServices();
