#pragma once
// The game driven step by step through a pipe, for whole-game runs that decide what to tap
// from what they see.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

namespace e2e {

// The game on the other end of a pipe (`--script -`): a test looks at the screen before each
// tap as a player does, and a failing step is caught where it happened.
class PipedGame {
public:
    explicit PipedGame(const std::string& dataDir) {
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
            std::vector<std::string> args = {TUNDRA_BINARY, "--headless", "--data-dir", dataDir,
                                             "--lang",      "EN",         "--script",   "-"};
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
    bool Step(const nlohmann::json& step) {
        const std::string line = step.dump() + "\n";
        return write(m_in, line.data(), line.size()) == ssize_t(line.size());
    }
    // The dump of `path`; null when the game printed nothing (it stopped on a failing step).
    nlohmann::json Dump(const std::string& path) {
        if (!Step({{"dump", path}})) return nullptr;
        nlohmann::json dump = nlohmann::json::parse(ReadLine(), nullptr, false);
        return dump.is_discarded() ? nlohmann::json(nullptr) : dump;
    }
    int Finish() {
        close(m_in);
        m_in = -1;
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The game's last words: the failing step's message ends its error output.
    std::string Errors() const {
        std::ifstream in(m_errPath);
        const std::string all(std::istreambuf_iterator<char>(in), {});
        return all.size() > 3000 ? "..." + all.substr(all.size() - 3000) : all;
    }

private:
    // Empty when no line comes within a minute: a hung run fails instead of hanging.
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

    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    bool m_exited = false;
    std::string m_buffer, m_errPath;
};

}  // namespace e2e
