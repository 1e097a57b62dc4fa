#include "platform/app/StopRequest.h"

#include <csignal>

namespace sq {
namespace {

volatile std::sig_atomic_t g_requested = 0;
bool g_installed = false;
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

extern "C" void OnStopSignal(int) { g_requested = 1; }

}  // namespace

bool StopRequest::Install() {
    if (g_installed) return true;
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns early and the loop sees the flag
    if (sigaction(SIGINT, &action, &g_previousInt) != 0) return false;
    if (sigaction(SIGTERM, &action, &g_previousTerm) != 0) {
        sigaction(SIGINT, &g_previousInt, nullptr);
        return false;
    }
    g_installed = true;
    return true;
}

bool StopRequest::Requested() { return g_requested != 0; }

void StopRequest::Reset() { g_requested = 0; }

void StopRequest::Uninstall() {
    if (!g_installed) return;
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_installed = false;
}

}  // namespace sq
