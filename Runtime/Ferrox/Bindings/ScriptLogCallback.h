#pragma once
// The script log callback: the trampoline that hands engine log entries to the script side's
// Application.CallLogCallback. Entries logged on other threads (when a script installed the
// callback as threaded) are queued and handed over on the main thread at the start of the
// next frame, so script code never runs beside the main thread.

// Installs the trampoline (threaded: entries of every thread reach it) or removes it.
void SetScriptLogCallbackDefined(bool defined, bool threaded);
// Hands the queued entries to the script callback (main thread; elsewhere it does nothing).
void DeliverQueuedScriptLogEntries();
// Number of entries waiting for the main thread.
int QueuedScriptLogEntryCount();

// Module steps: the frame-start hook that delivers the queue, and its removal (which also
// drops the queue and uninstalls the trampoline).
void InstallScriptLogFrameHook();
void UninstallScriptLogFrameHook();
