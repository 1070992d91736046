// Documents and addresses handed to the desktop's opener.
#pragma once
#include <string>

// Opens a document when the file exists; a missing one is no error.
void OpenExistingFile(void* owner, const std::string& path);
// Opens "play.url" when it exists (at shutdown).
void OpenPlayUrl(void* owner);
// Starts "fscommand\wgame.exe" when it exists (at shutdown, after OpenPlayUrl).
void StartWGame();
