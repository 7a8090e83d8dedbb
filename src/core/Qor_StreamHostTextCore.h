// Hands the streams (which cannot link the core) the host's text object for the character sets 2 to
// 24: GetBytesEx through the plug-in's forwarder from FileMaker 16 on, else GetBytes. The call of
// registerQorFileRefServices (qorConfigInit) makes it; calling it again changes nothing.
#pragma once

void registerQorStreamHostText();
