#pragma once

// The main window's arbitration callback (CMySwitchHandler::Callback): code 2
// posts event 1003 (device granted) and code 3 event 1004 (device requested by
// another program) to `context`, a QObject; anything else, or a null context,
// does nothing. Runs on the arbitration worker thread and only posts.
namespace ArbitrationCallback {

void postToReceiver(int code, void *context);

} // namespace ArbitrationCallback
