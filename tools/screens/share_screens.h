#pragma once
// The sharing window's review steps of tarnwick_screens.
class CMainWindow;
class QDir;

// Before the application object exists: the web engine's environment for an offscreen run.
void prepareSharingScreens();

// The sharing window on the window's result against a stand-in HTTPS service on 127.0.0.1: the
// Flickr page before login, the web login showing the service's page, the page logged in with its
// albums, and after a share. The user's settings, tokens and keyring stay untouched.
bool photographSharing(CMainWindow& window, const QDir& out);
