#pragma once
// The game driven step by step through a pipe, for whole-game runs that decide what to tap
// from what they see.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

namespace e2e {

// The game on the other end of a pipe (`--script -`): a test looks at the screen before each
// tap as a player does, and a failing step is caught where it happened.
class PipedGame {
public:
    // `english`: the player's device speaks English (--lang EN); else the system's language.
    explicit PipedGame(const std::string& dataDir, bool english = true) {
        signal(SIGPIPE, SIG_IGN);  // a game that stopped must fail the test, not kill it
        m_errPath = e2e::NewTempDir() + "/stderr.txt";
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            if (!freopen(m_errPath.c_str(), "w", stderr)) _exit(126);
            close(in[1]);
            close(out[0]);
            std::vector<std::string> args = {TUNDRA_BINARY, "--headless", "--data-dir", dataDir};
            if (english) args.insert(args.end(), {"--lang", "EN"});
            args.insert(args.end(), {"--script", "-"});
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~PipedGame() {
        if (m_in >= 0) close(m_in);
        if (m_out >= 0) close(m_out);
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    PipedGame(const PipedGame&) = delete;
    PipedGame& operator=(const PipedGame&) = delete;

    bool Started() const { return m_pid > 0 && m_in >= 0; }
    bool Step(const nlohmann::json& step) { return Send(step.dump()); }
    // One line as it stands, whether or not it is a well-formed step.
    bool Send(const std::string& line) {
        const std::string text = line + "\n";
        return write(m_in, text.data(), text.size()) == ssize_t(text.size());
    }
    void CloseInput() {
        if (m_in >= 0) close(m_in);
        m_in = -1;
    }
    // The dump of `path`; null when the game printed nothing (it stopped on a failing step).
    nlohmann::json Dump(const std::string& path) {
        if (!Step({{"dump", path}})) return nullptr;
        nlohmann::json dump = nlohmann::json::parse(ReadLine(), nullptr, false);
        return dump.is_discarded() ? nlohmann::json(nullptr) : dump;
    }
    int Finish() {
        CloseInput();
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool IsRunning() {
        int status = 0;
        return !m_exited && waitpid(m_pid, &status, WNOHANG) == 0;
    }
    // The exit code, or -1 when the game did not end within a minute (its input stays open).
    int Wait() {
        for (int i = 0; i < 6000; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    // The game's last words: the failing step's message ends its error output.
    std::string Errors() const {
        std::ifstream in(m_errPath);
        const std::string all(std::istreambuf_iterator<char>(in), {});
        return all.size() > 3000 ? "..." + all.substr(all.size() - 3000) : all;
    }

    // The next line the game prints; empty when none comes within a minute: a hung run
    // fails instead of hanging.
    std::string ReadLine() {
        for (;;) {
            if (auto nl = m_buffer.find('\n'); nl != std::string::npos) {
                std::string line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return line;
            }
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) return {};
            char chunk[65536];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0) return {};
            m_buffer.append(chunk, size_t(n));
        }
    }

private:
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    bool m_exited = false;
    std::string m_buffer, m_errPath;
};

}  // namespace e2e
