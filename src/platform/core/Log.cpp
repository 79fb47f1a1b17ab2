/*
 * Writes tagged log lines to standard error and, during a capture, keeps a copy in memory. One
 * mutex keeps lines whole and guards the capture buffer and the set behind Once.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {
namespace {
std::mutex g_mutex;
bool g_quiet = false;
bool g_capturing = false;
std::string g_captured;
std::set<std::string> g_seen;

void Write(const char* level, std::string_view tag, std::string_view message) {
    std::lock_guard lock(g_mutex);
    std::fprintf(stderr, "%s%.*s: %.*s\n", level, int(tag.size()), tag.data(), int(message.size()),
                 message.data());
    if (g_capturing) {
        g_captured.append(tag).append(": ").append(message).append("\n");
    }
}
}  // namespace

void Log::Info(std::string_view tag, std::string_view message) {
    if (!g_quiet) Write("", tag, message);
}
void Log::Warn(std::string_view tag, std::string_view message) { Write("warning: ", tag, message); }
void Log::Error(std::string_view tag, std::string_view message) { Write("error: ", tag, message); }

void Log::Once(std::string_view tag, std::string_view message) {
    {
        std::lock_guard lock(g_mutex);
        // The separator keeps the two parts distinct: without it, "AB" with "C" and "A" with "BC"
        // would give the same key.
        std::string key = std::string(tag) + '\x1f' + std::string(message);
        if (!g_seen.insert(key).second) return;
    }
    // Called after the inner scope has released g_mutex, because Write locks it again and the
    // mutex is not recursive.
    Warn(tag, message);
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

void Log::StartCapture() {
    std::lock_guard lock(g_mutex);
    g_capturing = true;
    g_captured.clear();
}

std::string Log::StopCapture() {
    std::lock_guard lock(g_mutex);
    g_capturing = false;
    return std::move(g_captured);
}

}  // namespace platform
