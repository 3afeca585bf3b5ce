/*
 * Looks up the console switch, off for a null base, and prepares standard output.
 */
#include "debug_console.h"

#include <zal/base.h>

#include <unistd.h>

#include <cstdio>

bool debugConsoleConfigured(Zal::CBase* base) {
  return base && base->getConfigValue(QStringLiteral("Zal"), QStringLiteral("Console"), QVariant()).toBool();
}

int openDebugConsole() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Output redirected to a file or pipe gets no escape sequence.
  if (isatty(STDOUT_FILENO)) std::fputs("\033]0;Zal Console\007", stdout);
  return 0;
}
