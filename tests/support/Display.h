#pragma once
#include <cstdlib>

#include <gtest/gtest.h>

// Tests that open a window skip without a display (CI runs them under xvfb-run).
inline bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

#define CA_SKIP_WITHOUT_DISPLAY() \
  if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY: this test opens a window (run it under xvfb-run)"
