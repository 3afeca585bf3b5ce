#pragma once
// The start-up offer of the update that an earlier update check found.
class QSettings;
class QString;

// `session` is in the group qorzusession. Creates bNeedUpdate (false) on the first start, and
// updateDlgShowAgain (true) on the first start that finds bNeedUpdate; true when both are true.
bool updatePromptWanted(QSettings& session);

// When wanted, shows the updates prepared in the program folder `folder` in the new-version
// dialog. No updater comes with the program, so choosing to update is only logged and the program
// goes on. When nothing newer than the installed version is prepared any more (it has been
// installed since), bNeedUpdate is reset and nothing is shown. While the dialog runs the flag is
// off on disk, so that a dialog that fails on what was prepared is not shown again at every start.
void offerWaitingUpdate(QSettings& session, const QString& folder);
