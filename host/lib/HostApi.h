// Visibility of the host library's own C++ API (the host model and the host driver), which fmhost and
// tests call; everything else in the library stays hidden.
#pragma once

#define MVHOST_API __attribute__((visibility("default")))
