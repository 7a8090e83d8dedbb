// Hands the path code (which cannot link the core) the core store for its volume caches and the
// debug log, the front database's and the host application's locations for relative host paths,
// and the streams the host's text object (registerQorStreamHostText). qorConfigInit calls
// it; calling it again changes nothing.
#pragma once

void registerQorFileRefServices();
// At shutdown: paths run without the volume-name caches again, never on a closed store.
void withdrawQorFileRefStore();
