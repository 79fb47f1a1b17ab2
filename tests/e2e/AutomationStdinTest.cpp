// `--script -`: a bot drives the game one step at a time through a pipe.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

namespace {

using nlohmann::json;

// The game with its standard input and output on pipes held by the test.
class PipedGame {
public:
    PipedGame() {
        signal(SIGPIPE, SIG_IGN);  // a game that has ended must fail the test, not kill it
        const std::string dir = e2e::NewTempDir();
        m_errPath = dir + "/stderr.txt";
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            if (!freopen(m_errPath.c_str(), "w", stderr)) _exit(126);
            close(in[1]);
            close(out[0]);
            const std::string data = dir + "/data";
            std::vector<std::string> args = {TUNDRA_BINARY, "--headless", "--data-dir", data, "--script", "-"};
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
        CloseInput();
        if (m_out >= 0) close(m_out);
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool Started() const { return m_pid > 0 && m_in >= 0; }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(m_in, text.data(), text.size()), ssize_t(text.size()));
    }
    void CloseInput() {
        if (m_in >= 0) close(m_in);
        m_in = -1;
    }
    // The next line the game prints; empty when none comes within a minute (a hung run
    // fails the test instead of hanging it).
    std::string ReadLine() {
        for (;;) {
            if (auto nl = m_buffer.find('\n'); nl != std::string::npos) {
                std::string line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return line;
            }
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, 60'000) <= 0) return {};
            char chunk[4096];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0) return {};
            m_buffer.append(chunk, size_t(n));
        }
    }
    bool IsRunning() {
        int status = 0;
        return !m_exited && waitpid(m_pid, &status, WNOHANG) == 0;
    }
    // The exit code, or -1 when the game did not end within a minute.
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
    std::string Err() const {
        std::ifstream in(m_errPath);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    bool m_exited = false;
    std::string m_buffer, m_errPath;
};

long FrameOf(const std::string& line) {
    const json dump = json::parse(line, nullptr, false);
    return dump.is_object() ? dump.value("frame", -1L) : -1L;
}

TEST(AutomationStdin, RunsEachStepAsItArrivesAndWaitsWithoutFrames) {
    PipedGame game;
    ASSERT_TRUE(game.Started());
    game.Send(R"({"wait": 2})");
    game.Send(R"({"dump": "MainSceneCamera"})");
    EXPECT_EQ(FrameOf(game.ReadLine()), 2);
    // The first answer came while the input is still open: the run waits for more.
    EXPECT_TRUE(game.IsRunning());

    // Idle time spends no frames: the next steps go on from frame 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.Send(R"({"dump": "MainSceneCamera"})");
    EXPECT_EQ(FrameOf(game.ReadLine()), 2);
    game.Send(R"({"wait": 3})");
    game.Send(R"({"expect": {"view": 1}})");
    game.Send(R"({"dump": "MainSceneCamera"})");
    EXPECT_EQ(FrameOf(game.ReadLine()), 5);

    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0) << game.Err();
}

TEST(AutomationStdin, AFailingStepEndsTheRunAtOnce) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {R"({"expect": {"view": 9}})", R"(step 2 {"expect":{"view":9}}: view: expected 9, got 1)"},
        {R"({"wiat": 1})", R"(step 2 {"wiat":1}: unknown step)"},
        {R"({"wait": 1)", "step 2 {\"wait\": 1: not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PipedGame game;
        ASSERT_TRUE(game.Started());
        game.Send(R"({"wait": 1})");
        game.Send(c.line);  // the input stays open: the failure alone ends the run
        EXPECT_EQ(game.Wait(), 1);
        EXPECT_NE(game.Err().find(c.message), std::string::npos) << game.Err();
    }
}

}  // namespace
