#include "update_check.h"

int checkForUpdate(const QByteArray&) { return 0; }
