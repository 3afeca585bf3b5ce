#pragma once
// Whether the start-up offers the update that an earlier update check found.
class QSettings;

// `session` is in the group qorzusession. Creates bNeedUpdate (false) on the first start, and
// updateDlgShowAgain (true) on the first start that finds bNeedUpdate; true when both are true.
bool updatePromptWanted(QSettings& session);
