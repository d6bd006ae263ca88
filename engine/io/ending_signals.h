// What a signal that ends the process (SIGTERM, SIGHUP, SIGINT) may do to its files: remove the
// temporary files it has beside files it replaces first, instead of leaving a half-made copy of
// hundreds of megabytes behind for a later run to find; and wait while a file is written in
// place, so that the file is whole, old or new, when the process ends.
#pragma once

namespace fileio {

// Notes path (which must stay valid and unchanged until Forget) as a temporary file of this
// process. Holds a few at a time: one past that is simply not noted, and a later run removes it.
void NoteTemporaryFile(const char* path);
void ForgetTemporaryFile(const char* path);

// Removes every temporary file noted now. Safe to call from a signal handler: it only reads the
// notes and asks the system to remove the names.
void RemoveTemporaryFiles();

// Makes SIGTERM, SIGHUP and SIGINT remove the temporary files, then end the process as the
// signal would have (its status tells the signal). Nothing on a platform without such signals.
void RemoveTemporaryFilesOnSignals();

// Holds those signals back for its lifetime: one that comes meanwhile takes effect once it ends.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
};

} // namespace fileio
