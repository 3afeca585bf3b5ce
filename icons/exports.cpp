/*
 * Defines CWendle, whose assignment copies nothing, and two plain integer symbols.
 */
#include "wendle.h"

CWendle::CWendle() = default;

CWendle& CWendle::operator=(const CWendle&) { return *this; }

int nWendle = 0;

int fnWendle(void) { return 42; }
