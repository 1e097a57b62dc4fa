#pragma once
// A request to end the run from outside: SIGINT (Ctrl+C) or SIGTERM. The handler only sets a flag;
// the frame loop reads it between frames and ends the run as if it had reached its end (the
// screenshot and dump asked for at the end are written, the exit code is 0).
namespace sq {

class StopRequest {
public:
    /// Installs the handler for SIGINT and SIGTERM (again after a Reset is fine). False when the
    /// system refused, with errno set.
    static bool Install();
    /// A stop was asked for since Install or the last Reset.
    static bool Requested();
    /// Forgets an earlier request (tests, and a new run in the same process).
    static void Reset();
    /// Puts back the handlers that were in place before Install.
    static void Uninstall();
};

}  // namespace sq
